/*
 * Keeps a list of the projectiles it has created and lends them out again once they are Over.
 * Those in flight stay in the list, so a request searches it first and instantiates a template
 * second, while a timed sweep in Update shrinks it.
 */
#include "game/gameplay/battle/bullet_pool.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/sys/clock.h"
#include "engine/sys/log.h"
#include "game/gameplay/battle/bullet.h"

namespace game {

Bullet* BulletPool::GenerateBullet(int type) {
    // The projectile returned is still Over, so it has to be initialised before the next request
    // for its type, which would otherwise get the same one.
    for (auto it = _bullets.rbegin(); it != _bullets.rend(); ++it)
        if ((*it)->Type == type && (*it)->IsOver()) return *it;
    if (type < 0 || type >= static_cast<int>(BulletObjList.size())) {
        engine::Log::ErrorFormat("no projectile template of type {0}", type);
        return nullptr;
    }
    engine::GameObject* obj = engine::World::Instantiate(BulletObjList[type], gameObject());
    auto* bullet = obj->GetComponent<Bullet>();
    if (!bullet) {
        engine::Log::ErrorFormat("projectile template {0} has no projectile", type);
        engine::GameObject::Destroy(obj);
        return nullptr;
    }
    _bullets.push_back(bullet);
    return bullet;
}

void BulletPool::StopAllBullet() {
    for (Bullet* bullet : _bullets) bullet->SetBulletOver();
}

void BulletPool::Update() {
    _updateTime += engine::Time::deltaTime;
    if (_updateTime < _checkTime) return;
    engine::DateTime now = engine::Clock::Now();
    std::erase_if(_bullets, [now](Bullet* bullet) {
        if (!bullet->CanClear(now)) return false;
        engine::GameObject::Destroy(bullet->gameObject());
        return true;
    });
    _updateTime = 0;
}

}  // namespace game
