/*
 * Moves a shot from its hero to an enemy, following the enemy as it walks, and applies the hero's
 * hit on arrival. Init puts the bullet in flight; landing leads to a short explosion and then to
 * the over state, while a lost target skips straight to over. An ended bullet is hidden, not
 * destroyed, and can be cleared once it has been over for a minute.
 */
#include "game/gameplay/battle/bullet.h"

#include "engine/core/time.h"
#include "engine/sys/clock.h"
#include "game/gameplay/battle/enemy.h"
#include "game/gameplay/battle/hero.h"

namespace game {

namespace {
glm::vec3 HitPoint(const Enemy& enemy) {
    return enemy.HitTrans ? enemy.HitTrans->transform().position() : enemy.transform().position();
}
}  // namespace

Enemy* Bullet::Target() const {
    return _target.get();
}

void Bullet::Awake() {
    _overDateTime = engine::Clock::Now();
}

void Bullet::Init(Hero* hero, Enemy* enemy, float speed, bool big) {
    _state = BulletState::Fly;
    _speed = Speed * speed;
    if (BulletObj)
        BulletObj->transform().localScale = big ? glm::vec3(1.5f, 1.5f, 1.f) : glm::vec3(1.f);
    game::Fire* fire = hero ? hero->Fire : nullptr;
    if (fire && fire->AttackStart)
        transform().SetPosition(fire->AttackStart->transform().position());
    else if (hero)
        transform().SetPosition(hero->transform().position());
    // Without a Fire the bullet starts unrotated; UpdateFly turns it along its path on each step.
    transform().localEulerAngles = {0.f, 0.f, fire ? WorldXAngle(fire->transform()) : 0.f};
    _target = enemy ? enemy->ref<Enemy>() : engine::Ref<Enemy>();
    _hero = hero ? hero->ref<Hero>() : engine::Ref<Hero>();
    if (BulletObj) BulletObj->SetActive(true);
    if (Hit) Hit->SetActive(false);
    gameObject()->SetActive(true);
}

void Bullet::SetBulletOver() {
    _target.reset();
    // Only marks the end; the next Update hides the object and stamps the time CanClear measures
    // from.
    _state = BulletState::Over;
    _explodeTime = 0;
}

bool Bullet::CanClear(engine::DateTime now) const {
    return _state == BulletState::Over && (now - _overDateTime).Minutes() >= 1;
}

void Bullet::Update() {
    switch (_state) {
        case BulletState::Init:
            break;
        case BulletState::Fly:
            UpdateFly(engine::Time::deltaTime);
            break;
        case BulletState::Explode:
            UpdateExplode(engine::Time::deltaTime);
            break;
        case BulletState::Over:
            _overDateTime = engine::Clock::Now();
            gameObject()->SetActive(false);
            break;
    }
}

void Bullet::UpdateFly(float dt) {
    Enemy* target = _target.get();
    // Checked each frame, because the target can vanish, die from another bullet or be reset for
    // reuse during the flight.
    if (!target || !target->EnemyCombat() || target->EnemyCombat()->Health() <= 0 ||
        target->State() == EnemyState::Reset) {
        _state = BulletState::Over;
        return;
    }
    _flyTime += dt;
    float step = _speed * dt;
    glm::vec3 goal = HitPoint(*target);
    glm::vec3 position = transform().position();
    float distance = glm::distance(position, goal);
    // A step that would reach or pass the goal lands on it instead: at distance 5, a step of 8 is
    // a hit. This also keeps a distance of zero away from the division below.
    if (step < distance) {
        glm::vec3 direction = (goal - position) / distance;
        transform().SetPosition(position + direction * step);
        PointXAxis(transform(), glm::vec2(direction));
        return;
    }
    transform().SetPosition(goal);
    Hero* hero = _hero.get();
    // If the hero is gone by now, the bullet still lands and explodes but deals no damage.
    if (target->EnemyCombat()->Health() > 0 && hero && hero->HeroCombat()) {
        HitInfo hit = target->EnemyCombat()->Hit(*hero->HeroCombat());
        glm::vec3 at =
            target->HitTrans ? target->HitTrans->transform().localPosition : glm::vec3(0.f);
        target->CreateHurtNum(static_cast<int64_t>(hit.Damage), at, hit.IsCritical);
    }
    if (BulletObj) BulletObj->SetActive(false);
    // One hit effect per enemy at a time.
    if (target->HitCount() <= 0) {
        target->HitCount() += 1;
        if (Hit) Hit->SetActive(true);
    }
    _state = BulletState::Explode;
}

void Bullet::UpdateExplode(float dt) {
    _explodeTime += dt;
    if (_explodeTime < ExplodeSeconds) return;
    if (Enemy* target = _target.get(); target && target->HitCount() > 0) target->HitCount() -= 1;
    if (Hit) Hit->SetActive(false);
    gameObject()->SetActive(false);
    _state = BulletState::Over;
    _explodeTime = 0;
    _overDateTime = engine::Clock::Now();
}

void LineBullet::Init(Hero* hero, Enemy* enemy, float speed, bool big) {
    Bullet::Init(hero, enemy, speed, big);
    // Must follow the base Init, which sets _speed from its argument; line bullets ignore that
    // factor.
    _speed = LineSpeed;
}

}  // namespace game
