// The shipped content of both modes loads as a player's game would load it.
#include <gtest/gtest.h>

#include "game/foundation/localization_manager.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/all_tables.h"
#include "tests/support/test_world.h"

namespace {

// The parameter is the audit flag: false loads the normal tables, true the audit ones.
class ShippedContent : public ::testing::TestWithParam<bool> {};

}  // namespace

TEST_P(ShippedContent, EveryTableOfTheModeLoadsWithoutAnErrorLine) {
    testsupport::TestWorld world;
    bool audit = GetParam();
    game::TableManager::SetAuditQuery([audit] { return audit; });
    game::TableManager::Init();
    // The query is needed during Init alone, and being static it would otherwise stay set after
    // the test.
    game::TableManager::SetAuditQuery(nullptr);
    // Reports the text of each error line, so that a failure names the tables at fault and not
    // just a count.
    for (const auto& line : world.log().Lines())
        if (line.level == engine::LogLevel::Error) ADD_FAILURE() << line.text;
    for (const char* table : {"ConfigTbl", "HeroTbl", "LevelTbl", "EnemyTbl", "WithDrawTbl", "TaskTbl",
                              "SevenGoalTbl", "AdCoinTbl", "LevelUpTbl", "OnlineRewardTbl"})
        EXPECT_TRUE(game::TableManager::HasTable(table)) << table;
    auto hero = game::TableManager::GetTable<game::HeroTbl>();
    ASSERT_TRUE(hero);
    // Both modes must hold the same number of hero rows.
    EXPECT_EQ(hero->list.size(), 72u);
}

INSTANTIATE_TEST_SUITE_P(NormalAndAudit, ShippedContent, ::testing::Values(false, true));
