/*
 * Feeds a ClipPlayer with scaled or real frame time and turns its end signal into the onFinished
 * call.
 */
#include "engine/anim/animator.h"

#include "engine/core/time.h"
#include "engine/sys/log.h"

namespace engine {

void Animator::AddState(std::string name, float lengthSeconds, bool loop) {
    clips_.Add(std::move(name), lengthSeconds, loop);
}

void Animator::Play(std::string_view name) {
    if (clips_.Play(name)) return;
    Log::ErrorFormat("Animator on '{0}': state '{1}' could not be found",
                     gameObject() ? gameObject()->name() : std::string("?"), std::string(name));
}

void Animator::OnEnable() {
    if (!defaultState.empty()) Play(defaultState);
}

void Animator::Update() {
    double dt = (unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime) * speed;
    // Advance is true once for each run of a non-looping state, so the callback does not repeat
    // while the time grows on past the end.
    if (clips_.Advance(dt) && onFinished) {
        auto fn = onFinished;  // the callback may replace itself
        fn(clips_.current());
    }
}

}  // namespace engine
