#pragma once
// Starts the skeletal animation of its object: the configured starting animation
// when first updated, or any named one on request, always from a clean track.
#include <string_view>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/object.h"

namespace game {

class SpinePlay : public engine::Component {
public:
    // The skeletal animation of the same object, looked up once.
    engine::SkeletonAnimation* Spine();

    void Start() override { Play(); }
    // The graphic's configured starting animation and loop flag.
    void Play();
    // Clears the track and plays animationName on track 0 with no mixing.
    void Play(std::string_view animationName, bool loop);

private:
    engine::SkeletonAnimation* _spine = nullptr;
};

}  // namespace game
