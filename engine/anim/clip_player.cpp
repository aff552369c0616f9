/*
 * Keeps the time of one current clip. Play copies the clip's length and loop flag from the map
 * into the clock, and Advance moves that clock and turns the ends it passed into a single yes or
 * no.
 */
#include "engine/anim/clip_player.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Lengths come from content; a negative or non-finite one counts as no length.
float SaneLength(float length) {
    return std::isfinite(length) && length > 0 ? length : 0.f;
}
}  // namespace

int ClipClock::Advance(double dt) {
    // Written as a negation so that NaN also becomes 0.
    if (!(dt > 0)) dt = 0;
    if (!loop) {
        time += dt;
        if (ended || time < length) return 0;
        ended = true;
        return 1;
    }
    if (length <= 0) {
        time = 0;
        return 1;
    }
    // With length 2, time 1.5 and a step of 5, the sum 6.5 holds 3 wraps and leaves 0.5.
    time += dt;
    double wraps = std::floor(time / length);
    time -= wraps * length;
    if (time < 0 || time >= length) time = 0;  // rounding at the boundary
    // The cap keeps the count within int when a huge step meets a tiny length.
    return static_cast<int>(std::min(wraps, 1e6));
}

double ClipClock::normalized() const {
    if (length <= 0) return loop ? 0.0 : 1.0;
    return time / length;
}

void ClipPlayer::Add(std::string name, float length, bool loop) {
    Clip clip{SaneLength(length), loop};
    // The clock has its own copy of these values, so a change to the current clip must reach it
    // too; its time is kept.
    if (name == current_) {
        clock_.length = clip.length;
        clock_.loop = clip.loop;
    }
    clips_[std::move(name)] = clip;
}

bool ClipPlayer::Has(std::string_view name) const {
    return clips_.find(name) != clips_.end();
}

bool ClipPlayer::Play(std::string_view name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) return false;
    current_ = it->first;
    clock_.length = it->second.length;
    clock_.loop = it->second.loop;
    clock_.Restart();
    return true;
}

void ClipPlayer::Stop() {
    current_.clear();
    clock_ = ClipClock{};
}

bool ClipPlayer::Advance(double dt) {
    if (current_.empty()) return false;
    int ends = clock_.Advance(dt);
    return !clock_.loop && ends > 0;
}

}  // namespace engine
