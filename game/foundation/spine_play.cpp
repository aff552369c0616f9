/*
 * Plays skeletal animations through a component pointer that is kept once found and looked up
 * again while it is still null.
 */
#include "game/foundation/spine_play.h"

namespace game {

engine::SkeletonAnimation* SpinePlay::Spine() {
    if (!_spine) _spine = gameObject()->GetComponent<engine::SkeletonAnimation>();
    return _spine;
}

void SpinePlay::Play() {
    if (engine::SkeletonAnimation* spine = Spine())
        Play(spine->startingAnimation, spine->startingLoop);
}

void SpinePlay::Play(std::string_view animationName, bool loop) {
    engine::SkeletonAnimation* spine = Spine();
    if (!spine) return;
    spine->ClearTracks();
    // An empty name leaves the tracks cleared.
    if (!animationName.empty()) spine->SetAnimation(0, animationName, loop);
}

}  // namespace game
