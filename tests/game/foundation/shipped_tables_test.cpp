// The shipped table sets checked against the rules their numbers must keep:
// every level the battle can reach has its rows and gets no easier than half the
// level before, and the withdrawal tiers can all be used in order.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>

#include "engine/io/resources.h"
#include "game/foundation/config.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/enemy_tbl.h"
#include "game/foundation/tables/hero_tbl.h"
#include "game/foundation/tables/level_tbl.h"
#include "game/foundation/tables/with_draw_tbl.h"
#include "game/gameplay/battle/battle_manager.h"
#include "game/gameplay/battle/battle_tables.h"
#include "tests/game/foundation/foundation_fixture.h"

namespace {

using game::TableManager;

class ShippedTables : public foundationtest::FoundationTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(PROJECT_ASSETS_DIR);
        audit_ = GetParam();
        TableManager::Init();
        ASSERT_EQ(world_.log().ErrorCount(), 0u);
    }

    // Total health of the enemies a game level spawns, as the enemies compute it.
    static double LevelHealth(int level) {
        double total = 0;
        for (const game::LevelConfig& group : game::BattleManager::LevelGroups(level)) {
            auto enemy = TableManager::GetConfig<game::EnemyTbl>(
                [&group](const game::EnemyConfig& c) { return c.type == group.type; });
            const game::HeroConfig* hero = game::HeroRowForLevel(group.level);
            if (!enemy || !hero) return -1;
            float one = enemy->baseHealth * static_cast<float>(hero->Attack) *
                        static_cast<float>(enemy->healthRadio);
            total += static_cast<double>(group.num) * static_cast<double>(static_cast<int64_t>(one));
        }
        return total;
    }
};

constexpr int kDeepestLevel = 420;  // past the top hero level's block of enemies

TEST_P(ShippedTables, EveryLevelHasEnemiesOfKnownKindsAndLevels) {
    auto heroes = TableManager::GetTable<game::HeroTbl>();
    ASSERT_TRUE(heroes);
    int top = 0;
    for (const game::HeroConfig& h : heroes->list) top = std::max(top, h.Level);
    for (int level = 1; level <= kDeepestLevel; ++level) {
        auto groups = game::BattleManager::LevelGroups(level);
        ASSERT_FALSE(groups.empty()) << "level " << level;
        for (const game::LevelConfig& g : groups) {
            EXPECT_GE(g.num, 1) << "level " << level;
            EXPECT_TRUE(TableManager::GetConfig<game::EnemyTbl>(
                [&g](const game::EnemyConfig& c) { return c.type == g.type; }))
                << "level " << level << " type " << g.type;
            // Levels deep enough to ask for more than the top hero level are played
            // at the top row; any level below it must have its own row.
            if (g.level <= top) {
                EXPECT_TRUE(heroes->GetConfig([&g](const game::HeroConfig& h) { return h.Level == g.level; }))
                    << "level " << level << " enemy level " << g.level;
            }
        }
    }
}

TEST_P(ShippedTables, NoLevelFallsBelowHalfTheHealthOfTheLevelBefore) {
    double before = LevelHealth(1);
    ASSERT_GT(before, 0);
    for (int level = 2; level <= kDeepestLevel; ++level) {
        double health = LevelHealth(level);
        EXPECT_GE(health, before / 2) << "level " << level << " after " << level - 1;
        before = health;
    }
}

TEST_P(ShippedTables, EachLoopOfTheLevelTableIsHarderThanTheLastUntilTheTopHeroLevel) {
    // From 51 on table levels 11-50 repeat; the same table level one loop later
    // must ask more, as long as the enemy level can still rise.
    for (int level = 51; level + 40 <= 355; ++level)
        EXPECT_GT(LevelHealth(level + 40), LevelHealth(level)) << "level " << level;
    EXPECT_GE(LevelHealth(51), LevelHealth(11)) << "the first wrapped level is easier than its table level";
}

TEST_P(ShippedTables, TheLifetimeWithdrawalCountCoversEveryTierAndTheTiersRiseInOrder) {
    auto tiers = TableManager::GetTable<game::WithDrawTbl>();
    ASSERT_TRUE(tiers);
    int needed = 0;
    float lastCash = 0, lastIngot = 0;
    int lastSong = 0;
    for (const game::WithDrawConfig& t : tiers->list) {
        SCOPED_TRACE("tier " + std::to_string(t.id));
        ASSERT_NE(t.maxCount, 0) << "a disabled tier is not part of the schedule";
        needed += t.maxCount > 0 ? t.maxCount : 1;
        bool cash = t.id <= 10;
        float& last = cash ? lastCash : lastIngot;
        EXPECT_GE(t.amount, last);
        last = t.amount;
        // One cost (and, for cash, one least level) for every withdrawal the tier allows.
        size_t uses = t.maxCount > 0 ? static_cast<size_t>(t.maxCount) : 1;
        if (t.maxCount > 0) {
            EXPECT_EQ(t.CostList().size(), uses);
        } else {
            EXPECT_EQ(t.costAdCoin.find(','), std::string::npos);
        }
        if (cash) {
            // The panel asks for the 1st withdrawal, then for the 2nd forever after.
            size_t songs = t.maxCount > 0 ? uses : 2;
            ASSERT_GE(t.SongList().size(), songs);
            for (size_t i = 0; i < songs; ++i) {
                EXPECT_GE(t.SongList()[i], lastSong);
                lastSong = t.SongList()[i];
            }
        }
    }
    EXPECT_GE(game::Config::Get<int>("DailyWithDrawCount"), needed);
}

INSTANTIATE_TEST_SUITE_P(BothSets, ShippedTables, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Audit" : "Normal"; });

}  // namespace
