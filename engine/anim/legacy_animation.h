#pragma once
// LegacyAnimation: clips played by name, one at a time, each with a length
// and a loop flag. Only the timing is kept; a front end draws the clip.
#include <string>
#include <string_view>

#include "engine/anim/clip_player.h"
#include "engine/core/object.h"

namespace engine {

class LegacyAnimation : public Component {
public:
    std::string clip;               // the default clip, played by Play()
    bool playAutomatically = true;  // play the default clip whenever enabled

    // Registers a clip, or changes the length and loop flag of a known one.
    void AddClip(std::string name, float lengthSeconds, bool loop = false);
    bool HasClip(std::string_view name) const { return clips_.Has(name); }

    // Restarts the default clip / the named clip. An unknown clip logs an
    // error and returns false; what was playing goes on.
    bool Play();
    bool Play(std::string_view name);
    void Stop();

    // A clip plays (false once a non-looping clip has reached its end).
    bool isPlaying() const { return clips_.playing(); }
    bool IsPlaying() const { return isPlaying(); }
    bool IsPlaying(std::string_view name) const { return isPlaying() && clips_.current() == name; }
    // The clip last played ("" after Stop), and the seconds into it.
    const std::string& currentClip() const { return clips_.current(); }
    float time() const { return static_cast<float>(clips_.time()); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    ClipPlayer clips_;
};

}  // namespace engine
