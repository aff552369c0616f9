#pragma once
// Timing of named clips of fixed length, looping or not: the part that
// Animator and LegacyAnimation share. Plain class, no component.
#include <map>
#include <string>
#include <string_view>

namespace engine {

// Time within one clip. Non-looping clips keep counting past their end;
// looping clips wrap into [0, length).
struct ClipClock {
    double length = 0;
    bool loop = false;
    double time = 0;
    bool ended = false;  // a non-looping clip has reached its end

    void Restart() {
        time = 0;
        ended = false;
    }
    // Advances by dt seconds (negative steps count as none) and returns how
    // many clip ends were passed: at most 1 for a non-looping clip, and only
    // the first time; one per wrap for a looping clip (a looping clip of no
    // length ends at every step).
    int Advance(double dt);
    // Time over length; past 1 for a finished non-looping clip. A clip of no
    // length reads 1 (non-looping) or 0 (looping).
    double normalized() const;
};

class ClipPlayer {
public:
    // Adds a clip, or changes the length and loop flag of a known one.
    void Add(std::string name, float length, bool loop);
    bool Has(std::string_view name) const;
    // Restarts the named clip; false (and nothing changes) when it is unknown.
    bool Play(std::string_view name);
    void Stop();
    // Advances the current clip; true when a non-looping clip reached its end
    // in this step.
    bool Advance(double dt);

    const std::string& current() const { return current_; }
    // A clip is current and, unless it loops, has not reached its end.
    bool playing() const { return !current_.empty() && !clock_.ended; }
    double time() const { return clock_.time; }
    double normalizedTime() const { return current_.empty() ? 0.0 : clock_.normalized(); }
    float length() const { return static_cast<float>(clock_.length); }
    bool loop() const { return clock_.loop; }

private:
    struct Clip {
        float length = 0;
        bool loop = false;
    };
    std::map<std::string, Clip, std::less<>> clips_;
    std::string current_;
    ClipClock clock_;
};

}  // namespace engine
