#pragma once
// Floating damage numbers shown on an enemy: a normal look and a critical look.
// Each enemy keeps a few of each and reuses them in turn.
#include <cstdint>
#include <glm/glm.hpp>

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
    // The text rises and fades while the clip plays, and is kept inside the
    // masked field it is drawn in (its own position stays where Init put it).
    void LateUpdate() override;

    static constexpr float RiseDistance = 36.f;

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
