#pragma once
// Hands out projectiles by type, reusing finished ones, and destroys those that
// have been idle for a minute (looked at once a minute).
#include <vector>

#include "engine/core/world.h"
#include "game/foundation/singleton_behaviour.h"

namespace game {

class Bullet;

class BulletPool : public SingletonBehaviour<BulletPool> {
public:
    // Templates, index = projectile type.
    std::vector<engine::Template> BulletObjList;

    // The last finished projectile of that type, or a new one; nullptr for a
    // type without a template.
    Bullet* GenerateBullet(int type);
    // Every projectile finishes at once.
    void StopAllBullet();
    const std::vector<Bullet*>& Bullets() const { return _bullets; }

    void Update() override;

private:
    std::vector<Bullet*> _bullets;
    float _checkTime = 60.f;
    float _updateTime = 0;
};

}  // namespace game
