/*
 * Plays clips by name through a ClipPlayer on scaled frame time, tied to the component being
 * enabled and disabled.
 */
#include "engine/anim/legacy_animation.h"

#include "engine/core/time.h"
#include "engine/sys/log.h"

namespace engine {

void LegacyAnimation::AddClip(std::string name, float lengthSeconds, bool loop) {
    clips_.Add(std::move(name), lengthSeconds, loop);
}

bool LegacyAnimation::Play() {
    return Play(clip);
}

bool LegacyAnimation::Play(std::string_view name) {
    if (clips_.Play(name)) return true;
    Log::ErrorFormat(
        "Animation on '{0}': clip '{1}' could not be played because it couldn't be found",
        gameObject() ? gameObject()->name() : std::string("?"), std::string(name));
    return false;
}

void LegacyAnimation::Stop() {
    clips_.Stop();
}

void LegacyAnimation::OnEnable() {
    if (playAutomatically && !clip.empty()) Play();
}

void LegacyAnimation::OnDisable() {
    // Forgets the clip, so enabling again does not resume it; at most the default clip starts
    // over.
    Stop();
}

void LegacyAnimation::Update() {
    // The end signal is not needed here, because isPlaying reads the clock's ended flag.
    clips_.Advance(Time::deltaTime);
}

}  // namespace engine
