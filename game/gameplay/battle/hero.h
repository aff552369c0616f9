#pragma once
// A hero on the battle field: one per occupied grid cell plus the big hero. It
// picks the nearest walking enemy, turns towards it and fires pooled
// projectiles at its attack interval. Its muzzle object (Fire) marks where
// projectiles start.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/foundation/tables/hero_tbl.h"
#include "game/gameplay/battle/combat.h"

namespace game {

class Enemy;

enum class HeroState { Idle = 0, Attack = 1, Hide = 2 };

// The muzzle: a short flash played once, hiding itself when it ends.
class Fire : public engine::Component {
public:
    engine::SkeletonAnimation* Spine = nullptr;
    engine::GameObject* AttackStart = nullptr;

    void Awake() override;
    // Shows the muzzle and plays its flash, unless it is already shown.
    void Play();
};

class Hero : public engine::Component {
public:
    static constexpr const char* skeleName = "_SkeletonData";

    // Set by the scene.
    engine::GameObject* bottomGObj = nullptr;
    engine::Image* Image = nullptr;
    engine::Animator* Animator = nullptr;
    engine::SkeletonAnimation* jiaoseSpine = nullptr;
    std::vector<engine::Template> FireGameObjects;

    // The current muzzle object (made from FireGameObjects[FireType]).
    game::Fire* Fire = nullptr;

    void Init(int level, bool big);
    void SetCombat(int level, bool big);
    void Hide();
    void LevelUp();
    Combat* HeroCombat() const { return _combat; }

    HeroState State() const { return _state; }
    int Level() const { return _level; }
    bool Big() const { return _big; }
    Enemy* Target() const;
    const HeroConfig* Config() const { return _heroConfig.get(); }
    // Seconds between this hero's shots now (the table's interval shortened by
    // the bought attack speed).
    float AttackInterval() const { return _attackTime; }

    void Update() override;

private:
    void Attack();
    float ShotInterval() const;
    void UpdateRotation(const Enemy& target);
    void SetLook(const std::string& imageName);
    void CreateFire(int fireType);

    float _attackTime = 0;
    float _time = 0;
    Combat* _combat = nullptr;
    HeroState _state = HeroState::Hide;
    engine::Ref<Enemy> _target;
    int _level = 0;
    std::shared_ptr<const HeroConfig> _heroConfig;
    bool _big = false;
};

// Points the object's x axis along a world direction, whatever its parents' turn.
void PointXAxis(engine::Transform& transform, glm::vec2 worldDirection);
// The world angle in degrees (counter-clockwise from +x) of the object's x axis.
float WorldXAngle(const engine::Transform& transform);

}  // namespace game
