#pragma once
// Animator: plays named states of known length. Only the timing is kept
// (which state, how far into it); a front end draws what the state shows.
#include <functional>
#include <string>
#include <string_view>

#include "engine/anim/clip_player.h"
#include "engine/core/object.h"

namespace engine {

class Animator : public Component {
public:
    float speed = 1.f;          // multiplies the frame time; negative counts as 0
    bool unscaledTime = false;  // advance by real time (keeps running at time scale 0)
    // Played each time the animator is enabled, as a freshly shown animator
    // starts over in its entry state. Empty: nothing is played.
    std::string defaultState;
    // Called once when a non-looping state reaches its end, with its name.
    std::function<void(const std::string& state)> onFinished;

    // Registers a state, or changes the length and loop flag of a known one.
    void AddState(std::string name, float lengthSeconds, bool loop = false);
    bool HasState(std::string_view name) const { return clips_.Has(name); }

    // Restarts the named state from its beginning. An unknown name logs an
    // error and leaves the current state playing.
    void Play(std::string_view name);
    // The state last played ("" before any).
    const std::string& CurrentState() const { return clips_.current(); }
    // Time in the current state over its length: keeps growing past 1 once a
    // non-looping state has ended; wraps to [0, 1) for a looping one.
    float normalizedTime() const { return static_cast<float>(clips_.normalizedTime()); }
    float currentLength() const { return clips_.length(); }
    // The current state is name and, unless it loops, has not ended.
    bool IsPlaying(std::string_view name) const {
        return clips_.playing() && clips_.current() == name;
    }

    void OnEnable() override;
    void Update() override;

private:
    ClipPlayer clips_;
};

}  // namespace engine
