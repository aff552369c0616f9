#pragma once
// Projectiles: they home in on their target enemy's hit point, apply one hit
// on arrival, show the hit effect for a second and are then parked for reuse
// by the projectile pool.
#include "engine/anim/skeleton_animation.h"
#include "engine/core/object.h"
#include "engine/sys/date_time.h"

namespace game {

class Enemy;
class Hero;

enum class BulletState { Init = 0, Fly = 1, Explode = 2, Over = 3 };

class Bullet : public engine::Component {
public:
    static constexpr float ExplodeSeconds = 1.f;

    // Set by the template.
    int Type = 0;
    float Speed = 0;  // base speed, world units per second
    engine::GameObject* BulletObj = nullptr;
    engine::SkeletonAnimation* Spine = nullptr;  // not driven
    engine::GameObject* Hit = nullptr;

    // Launch from the hero's muzzle at the enemy; speed multiplies Speed.
    virtual void Init(Hero* hero, Enemy* enemy, float speed, bool big);
    // Finishes at once: no target, Over (hidden in its next update).
    void SetBulletOver();
    bool IsOver() const { return _state == BulletState::Over; }
    int BulletType() const { return Type; }
    // Over for at least a minute (by the minutes component of the idle time).
    bool CanClear(engine::DateTime now) const;

    BulletState State() const { return _state; }
    float CurrentSpeed() const { return _speed; }
    Enemy* Target() const;

    void Awake() override;
    void Update() override;

protected:
    float _speed = 0;

private:
    void UpdateFly(float dt);
    void UpdateExplode(float dt);

    engine::Ref<Hero> _hero;
    engine::Ref<Enemy> _target;
    BulletState _state = BulletState::Init;
    float _explodeTime = 0;
    engine::DateTime _overDateTime;
    float _flyTime = 0;
};

// A beam-like projectile: the same flight at a fixed, very high speed.
class LineBullet : public Bullet {
public:
    static constexpr float LineSpeed = 2000.f;
    engine::GameObject* LineRenderer = nullptr;  // not driven

    void Init(Hero* hero, Enemy* enemy, float speed, bool big) override;
};

}  // namespace game
