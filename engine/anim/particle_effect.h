#pragma once
// ParticleEffect: a particle system's timing. It emits for duration seconds
// (or for ever when looping) after Play; the particles it emitted stay visible
// for startLifetime seconds after emission ends, unless cleared. A front end
// draws the effect while IsAlive().
#include "engine/anim/clip_player.h"
#include "engine/core/object.h"

namespace engine {

class ParticleEffect : public Component {
public:
    float duration = 1.f;
    bool loop = false;
    bool playOnAwake = true;    // play whenever the object is shown
    float startLifetime = 0.f;  // seconds emitted particles outlive the emission
    bool useUnscaledTime = false;

    // Starts emitting from the beginning, unless already playing (then it
    // goes on). With children, every effect on the objects below does too.
    void Play(bool withChildren = true);
    // Stops emitting; emitted particles fade out over startLifetime.
    void Stop(bool withChildren = true);
    // Removes the particles shown; a playing effect goes on emitting.
    void Clear(bool withChildren = true);

    // Emitting: false after duration unless looping, and after Stop.
    bool isPlaying() const { return playing_; }
    // Emitting, or particles still shown.
    bool IsAlive() const { return playing_ || linger_ > 0; }
    // Seconds into the current cycle.
    float time() const { return static_cast<float>(clock_.time); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <class Fn>
    void ForEach(bool withChildren, Fn fn);
    void EndEmission();

    ClipClock clock_;
    bool playing_ = false;
    double linger_ = 0;  // seconds the emitted particles remain
};

}  // namespace engine
