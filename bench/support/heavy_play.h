#pragma once
// Heavy play on the main scene, held steady from frame to frame: twelve heroes
// firing, a road full of walking enemies (those about to reach the end go back
// to the pool, so the level is neither lost nor won), projectiles in flight,
// kills paying flying red packets (kept at the load's count) and every kill
// and payment saved. Counts
// what each frame held, so that a benchmark can say what it measured.
#include <cstddef>
#include <map>

namespace game {
class BattleManager;
class BulletPool;
class Enemy;
class MainPage;
}  // namespace game

namespace bench {

class BenchGame;

struct HeavyPlayLoad {
    int walkingEnemies = 40;
    // Spawns while fewer walk: one every fourth frame when 0, else this many a frame.
    int spawnsPerFrame = 0;
    int flyingRedPackets = 10;
    int heroLevel = 30;
    int enemyLevel = 26;
    float attackInterval = 0.1f;  // seconds between a hero's shots
    float bulletSpeed = 0.14f;    // multiplies the projectile's base speed
};

struct HeavyPlayCounts {
    double frames = 0;
    double heroesFiring = 0;
    double enemiesWalking = 0;
    double bulletsFlying = 0;
    double flyRedsFlying = 0;
    double kills = 0;
    double framesWithSave = 0;
};

class HeavyPlay {
public:
    // Enters the main scene with the load's heroes and enemies; steps until the
    // road is full.
    HeavyPlay(BenchGame& game, HeavyPlayLoad load);

    // Keeps the load steady; call before each frame.
    void Direct();
    // Counts what the frame just stepped held.
    void Count();
    const HeavyPlayCounts& counts() const { return counts_; }
    // Per-frame averages of the counts.
    HeavyPlayCounts Averages() const;

private:
    BenchGame& game_;
    HeavyPlayLoad load_;
    game::BattleManager* battle_ = nullptr;
    game::BulletPool* pool_ = nullptr;
    game::MainPage* hub_ = nullptr;
    int level_ = 0;
    long frame_ = 0;
    long long lastSave_ = 0;
    std::map<const game::Enemy*, bool> dead_;
    HeavyPlayCounts counts_;
};

}  // namespace bench
