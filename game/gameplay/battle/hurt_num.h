#pragma once
// Floating damage numbers shown on an enemy: a normal look and a critical look.
// Each enemy keeps a few of each and reuses them in turn.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/anim/legacy_animation.h"
#include "engine/core/object.h"
#include "engine/ui/widgets.h"

namespace game {

class HurtNum : public engine::Component {
public:
    engine::Text* HurtText = nullptr;
    engine::LegacyAnimation* HurtAnimation = nullptr;

    // Shows the damage 50 units above position (local to the number's parent) and
    // restarts its animation.
    void Init(int64_t damage, glm::vec3 position);
    virtual void SetHurtText(int64_t damage);
    virtual void PlayAnimation();
    virtual bool GetCri() const { return false; }
    // No clip is playing.
    bool CanUse() const;

    // A number whose clip has ended leaves the screen.
    void Update() override;
    // The text rises and fades while the clip plays, and is kept where it is
    // seen whole (ShiftInside; its own position stays where Init put it).
    void LateUpdate() override;

    static constexpr float RiseDistance = 36.f;
    static constexpr float RiseOffset = 50.f;  // above the hit point, where it starts

    // About the drawn size of a text at fontSize: digits and Latin letters
    // about 0.6 of the font size wide, other letters (the critical word) the
    // full size, the outline round them.
    static glm::vec2 InkSize(const std::string& text, int fontSize);
    // The world rectangle its letters cover from now to the end of their rise.
    engine::Transform::Rect Span() const;
    bool Live() const { return gameObject()->activeSelf() && !CanUse(); }
    // How far a text box at r (world) moves to be seen whole: inside the
    // masked field and clear of the hub's button columns over its sides.
    glm::vec2 ShiftInside(const engine::Transform::Rect& r) const;

private:
    void StartMotion();
    float _rise = 0;
};

class CirHurtNum : public HurtNum {
public:
    void SetHurtText(int64_t damage) override;
    void PlayAnimation() override;
    bool GetCri() const override { return true; }
};

}  // namespace game
