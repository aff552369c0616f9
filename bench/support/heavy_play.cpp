/*
 * Sets up a battle of constant weight by rewriting the hero and level tables in place, entering
 * the main scene and stepping it until the load has built up. From then on a caller repeats
 * Direct, one game step and Count for each frame, and reads Averages at the end. Direct tops up
 * enemies and red packets from what is present at that moment, while Count only observes and adds
 * to running sums. The table changes are not undone here.
 */
#include "bench/support/heavy_play.h"

#include "bench/support/bench_game.h"
#include "game/data/data_manager.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/hero_tbl.h"
#include "game/foundation/tables/level_tbl.h"
#include "game/gameplay/battle/battle_manager.h"
#include "game/gameplay/battle/bullet.h"
#include "game/gameplay/battle/bullet_pool.h"
#include "game/gameplay/battle/enemy.h"
#include "game/gameplay/hub/fly_red.h"
#include "game/gameplay/battle/hero.h"
#include "game/gameplay/hub/main_page.h"

namespace bench {

HeavyPlay::HeavyPlay(BenchGame& game, HeavyPlayLoad load) : game_(game), load_(load) {
    // A level that is not a boss level, whose one group never runs out.
    level_ = 7;
    PrepareHeavyPlay(game_.Player(), load_.heroLevel, level_);
    for (auto& row : game::TableManager::GetTable<game::HeroTbl>()->list) {
        row.AttackSpeed = load_.attackInterval;
        row.BulletSpeed = load_.bulletSpeed;
        row.BulletType = 0;  // the homing projectile (the beam arrives at once)
    }
    auto& levels = game::TableManager::GetTable<game::LevelTbl>()->list;
    // The level's own rows go first, so that the group added below is the only one it has.
    std::erase_if(levels, [this](const game::LevelConfig& r) { return r.id == level_; });
    game::LevelConfig group;
    group.id = level_;
    group.type = 1;
    group.num = 1 << 30;
    group.level = load_.enemyLevel;
    levels.push_back(group);

    game_.EnterMainScene();
    battle_ = game::BattleManager::Instance();
    pool_ = game::BulletPool::Instance();
    hub_ = game::MainPage::Instance();
    // A fixed 3600 steps, a minute at 60 frames a second, with no check that the road is full. At
    // one enemy every fourth frame, the default 40 need about 160 frames.
    for (int i = 0; i < 60 * 60; ++i) {
        Direct();
        game_.Step();
    }
    counts_ = {};
}

void HeavyPlay::Direct() {
    if (!battle_) return;
    ++frame_;
    int walking = 0, born = 0;
    for (game::Enemy* enemy : battle_->Enemies()) {
        born += enemy->State() == game::EnemyState::Born;
        if (enemy->State() != game::EnemyState::Move) continue;
        // Taken back before it can reach the end of the road, and left out of the walking count,
        // so the spawning below replaces it.
        if (enemy->PositionIndex() >= battle_->MaxRoadIndex()) {
            enemy->RecoverState();
            continue;
        }
        ++walking;
    }
    // One more every few frames, so that they spread along the road.
    if (load_.spawnsPerFrame == 0) {
        if (walking < load_.walkingEnemies && frame_ % 4 == 0) battle_->StartLevel(level_);
    } else {
        // Enemies still being born count here, or they would be ordered again each frame until
        // they walk. With a target of 40, 36 walking, 2 born and 5 spawns a frame, only 2 are
        // started.
        for (int i = 0; i < load_.spawnsPerFrame && walking + born + i < load_.walkingEnemies; ++i)
            battle_->StartLevel(level_);
    }
    // Kill rewards (and merges, in real play) keep packets flying; one more a
    // frame while fewer are in the air, paying a kill's reward on arrival.
    if (!hub_) return;
    int flying = 0;
    for (game::FlyRed* fly : hub_->FlyReds()) flying += fly && fly->Playing();
    if (flying < load_.flyingRedPackets) {
        // The callback runs on arrival, so it holds its own copy of the level and no pointer to
        // this object.
        int level = load_.enemyLevel;
        hub_->GenerateFlyRed(battle_->RoadPosition(1),
                             [level] { game::Enemy::PayKillReward(level); });
    }
}

void HeavyPlay::Count() {
    counts_.frames += 1;
    if (battle_) {
        for (game::Hero* hero : battle_->HeroList)
            if (hero && hero->State() == game::HeroState::Attack) counts_.heroesFiring += 1;
        for (game::Enemy* enemy : battle_->Enemies()) {
            bool dead = enemy->State() == game::EnemyState::Dead;
            // An enemy stays dead for several frames, so only the change to dead is a kill. The
            // entry starts as false, which also counts one first seen dead; a reused enemy counts
            // again once it has been seen in another state.
            bool& was = dead_[enemy];
            if (dead && !was) counts_.kills += 1;
            was = dead;
            if (enemy->State() == game::EnemyState::Move) counts_.enemiesWalking += 1;
        }
    }
    if (pool_)
        for (game::Bullet* bullet : pool_->Bullets())
            if (bullet->State() == game::BulletState::Fly) counts_.bulletsFlying += 1;
    if (hub_)
        for (game::FlyRed* fly : hub_->FlyReds())
            if (fly && fly->Playing()) counts_.flyRedsFlying += 1;
    // A changed EndTime is taken as the sign of a save, so several saves within one frame count
    // once.
    long long saved = game_.Player().EndTime;
    if (saved != lastSave_) counts_.framesWithSave += 1;
    lastSave_ = saved;
}

HeavyPlayCounts HeavyPlay::Averages() const {
    HeavyPlayCounts a = counts_;
    // Before the first Count the divisor is 1, so the averages are 0. The frames field itself
    // stays a total.
    double n = counts_.frames > 0 ? counts_.frames : 1;
    a.heroesFiring /= n;
    a.enemiesWalking /= n;
    a.bulletsFlying /= n;
    a.flyRedsFlying /= n;
    // Assumes 60 frames a second: 30 kills in 600 frames give 3.
    a.kills = counts_.kills / n * 60;  // per second
    a.framesWithSave /= n;
    return a;
}

}  // namespace bench
