// The shipped table sets checked against the rules their numbers must keep:
// every level the battle can reach has its rows and gets no easier than half the
// level before, the withdrawal tiers can all be used in order, no reward is
// nothing, prices and experience rise with the level, and the store-review set
// shows and pays no cash.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "engine/io/resources.h"
#include "game/cash/cash_scan.h"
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
    double before = game::LevelEnemyHealth(1);
    ASSERT_GT(before, 0);
    for (int level = 2; level <= kDeepestLevel; ++level) {
        double health = game::LevelEnemyHealth(level);
        EXPECT_GE(health, before / 2) << "level " << level << " after " << level - 1;
        before = health;
    }
}

TEST_P(ShippedTables, EachLoopOfTheLevelTableIsHarderThanTheLastUntilTheTopHeroLevel) {
    // From 51 on table levels 11-50 repeat; the same table level one loop later
    // must ask more, as long as the enemy level can still rise.
    for (int level = 51; level + 40 <= 355; ++level)
        EXPECT_GT(game::LevelEnemyHealth(level + 40), game::LevelEnemyHealth(level)) << "level " << level;
    EXPECT_GE(game::LevelEnemyHealth(51), game::LevelEnemyHealth(11)) << "the first wrapped level is easier than its table level";
}

TEST_P(ShippedTables, TheLifetimeWithdrawalCountCoversEveryTierAndTheTiersRiseInOrder) {
    auto tiers = TableManager::GetTable<game::WithDrawTbl>();
    ASSERT_TRUE(tiers);
    int needed = 0, cashUses = 0;
    float lastCash = 0, lastIngot = 0;
    int lastSong = 0;
    for (const game::WithDrawConfig& t : tiers->list) {
        SCOPED_TRACE("tier " + std::to_string(t.id));
        ASSERT_NE(t.maxCount, 0) << "a disabled tier is not part of the schedule";
        needed += t.maxCount > 0 ? t.maxCount : 1;
        bool cash = t.id <= 10;
        if (cash) cashUses += t.maxCount > 0 ? t.maxCount : 1;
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
    // The daily gate lets one cash withdrawal through a day from the third day
    // on, so a player of a week can climb the whole cash ladder in five.
    EXPECT_LE(cashUses, 5);
}

// ---------------------------------------------------------------- the table files as shipped

nlohmann::json Rows(const std::string& folder, const std::string& table) {
    std::ifstream in(std::string(PROJECT_ASSETS_DIR) + "/" + folder + "/" + table + ".json");
    auto rows = nlohmann::json::parse(in, nullptr, false);
    EXPECT_TRUE(rows.is_array()) << folder << "/" << table;
    return rows.is_array() ? rows : nlohmann::json::array();
}

double Number(const nlohmann::json& value) {
    // Some tables write numbers, lists of them ("2,5") or settings as text.
    if (value.is_number()) return value.get<double>();
    return value.is_string() ? std::stod(value.get<std::string>()) : 0.0;
}

const char* Folder(bool audit) { return audit ? "Config_Audit" : "Config"; }

struct RewardColumn {
    const char* table;
    const char* column;
    // With a kind column: the rows whose kind is this value (those that grant
    // nothing by design, or those that pay cash).
    const char* skipColumn = nullptr;
    int skipValue = 0;
};

TEST_P(ShippedTables, NoRewardIsNothing) {
    const RewardColumn columns[] = {
        {"Sign", "rewardCount"},          {"SignOnlineReward", "rewardCount"},
        {"OnlineReward", "rewardCount"},  {"Task", "rewardCount"},
        {"SevenGoal", "money"},           {"LevelUpReward", "LevelUpRewardCount"},
        {"Shop", "AwardCount"},           {"Technology", "AwardCount"},
        {"TheStudySkill", "AwardCount"},  {"Roulette", "count"},
        {"GuoYuan", "money"},             {"GuoYuan", "energy"},
        {"AdCoin", "getNumMin"},          {"WinPhoneTurntableRewards", "count"},
        {"Hero", "MergeFlyRedPocketMin"}, {"Hero", "MergeRedPocketMin"},
        // The starting level's row is the only one without a claim.
        {"LevelUp", "LevelUpRewardCount", "LevelUpRewardType", 0},
    };
    for (const RewardColumn& c : columns) {
        nlohmann::json rows = Rows(Folder(audit_), c.table);
        for (size_t i = 0; i < rows.size(); ++i) {
            if (c.skipColumn && rows[i][c.skipColumn] == c.skipValue) continue;
            EXPECT_GT(Number(rows[i][c.column]), 0) << c.table << " row " << i + 1 << " " << c.column;
        }
    }
    // A fortune grants each listed kind its count; kind 4 is the omen, shown and never paid.
    for (const auto& row : Rows(Folder(audit_), "ZhanBu")) {
        std::string kinds = row["rewardType"], counts = row["count"];
        for (size_t k = 0, c = 0; k < kinds.size(); ) {
            size_t kEnd = kinds.find(',', k), cEnd = counts.find(',', c);
            if (kinds.substr(k, kEnd - k) != "4") {
                EXPECT_GT(std::stoi(counts.substr(c, cEnd - c)), 0) << "fortune " << row["index"];
            }
            if (kEnd == std::string::npos || cEnd == std::string::npos) break;
            k = kEnd + 1;
            c = cEnd + 1;
        }
    }
}

TEST_P(ShippedTables, PricesAndExperienceRiseWithTheLevel) {
    nlohmann::json research = Rows(Folder(audit_), "Research");
    ASSERT_GE(research.size(), 2u);
    for (const char* column : {"AtkUpConsume", "CritProbConsime", "CritDmgConsume", "AtkSpeedConsume",
                               "MoveDown", "HPDown"}) {
        for (size_t i = 1; i < research.size(); ++i)
            EXPECT_GE(Number(research[i][column]), Number(research[i - 1][column])) << column << " level " << i + 1;
        // Geometric, not a straight line: the last level costs many times the first.
        EXPECT_GE(Number(research.back()[column]), 10 * Number(research.front()[column])) << column;
    }
    // Each player level asks for more experience than the level before, by a growing step.
    nlohmann::json levels = Rows(Folder(audit_), "LevelUp");
    ASSERT_GE(levels.size(), 3u);
    for (size_t i = 2; i < levels.size(); ++i) {
        double step = Number(levels[i]["LevelUpExp"]) - Number(levels[i - 1]["LevelUpExp"]);
        double before = Number(levels[i - 1]["LevelUpExp"]) - Number(levels[i - 2]["LevelUpExp"]);
        EXPECT_GT(step, 0) << "player level " << i + 1;
        EXPECT_GE(step, before) << "player level " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(BothSets, ShippedTables, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Audit" : "Normal"; });


// The store-review set: no text or picture of cash, and every amount the normal
// set pays in cash is paid there in diamonds at a tenth (so never the same rows).
TEST(AuditTables, ShowNoCash) {
    for (const auto& entry : std::filesystem::directory_iterator(std::string(PROJECT_ASSETS_DIR) + "/Config_Audit")) {
        std::string table = entry.path().stem().string();
        for (const auto& row : Rows("Config_Audit", table)) {
            for (const auto& [column, value] : row.items()) {
                if (!value.is_string() || (table == "Config" && column == "desc")) continue;  // a designer's note
                std::string text = value.get<std::string>();
                EXPECT_FALSE(game::IsCashSprite(text)) << table << " " << column << " " << text;
                EXPECT_EQ(game::CashWordIn(text), "") << table << " " << column << " " << text;
            }
        }
    }
}

// The review set's money prices are a tenth of the normal set's (the design
// note's rule), so its diamonds buy as much as the normal set's cash would.
TEST(AuditTables, MoneyPricesAreATenth) {
    const RewardColumn prices[] = {
        {"Shop", "PerNeedTime", "LookAdvertising", 0},
        {"HeroUpgrade", "cost"},
        {"TheStudySkill", "AwardCount"},
    };
    for (const RewardColumn& c : prices) {
        nlohmann::json normal = Rows("Config", c.table), audit = Rows("Config_Audit", c.table);
        ASSERT_EQ(normal.size(), audit.size()) << c.table;
        for (size_t i = 0; i < normal.size(); ++i)
            if (!c.skipColumn || normal[i][c.skipColumn] == c.skipValue) {
                EXPECT_DOUBLE_EQ(Number(audit[i][c.column]) * 10, Number(normal[i][c.column]))
                    << c.table << " row " << i + 1;
            }
    }
}

TEST(AuditTables, DifferFromTheNormalSetWhereItPaysCash) {
    // (table, amount column, and the kind column and value of the normal rows that pay cash)
    const RewardColumn money[] = {
        {"Hero", "MergeFlyRedPocketMax"}, {"Hero", "MergeRedPocketMax"}, {"GuoYuan", "money"},
        {"OnlineReward", "rewardCount"},  {"SignOnlineReward", "rewardCount"},
        {"Sign", "rewardCount", "rewardType", 1},
        {"LevelUpReward", "LevelUpRewardCount", "RewardType", 1},
        {"LevelUp", "LevelUpRewardCount", "LevelUpRewardType", 1},
        {"Roulette", "count", "rewardType", 2},
        {"HeroUpgrade", "cost"},          {"TheStudySkill", "AwardCount"},
    };
    for (const RewardColumn& c : money) {
        nlohmann::json normal = Rows("Config", c.table), audit = Rows("Config_Audit", c.table);
        ASSERT_EQ(normal.size(), audit.size()) << c.table;
        for (size_t i = 0; i < normal.size(); ++i)
            if (!c.skipColumn || normal[i][c.skipColumn] == c.skipValue) {
                EXPECT_NE(Number(normal[i][c.column]), Number(audit[i][c.column])) << c.table << " row " << i + 1;
            }
    }
    auto setting = [](const char* folder, const std::string& key) {
        for (const auto& row : Rows(folder, "Config"))
            if (row["key"] == key) return Number(row["value"]);
        ADD_FAILURE() << key;
        return 0.0;
    };
    for (const char* key : {"LevelRewardCoe", "gameLevelUpMoneyMax", "bossMoneyMax", "RedBagMoreMax",
                            "FlyRedPocketMoneyMax"})
        EXPECT_NE(setting("Config", key), setting("Config_Audit", key)) << key;
    // Sign-in and its online steps pay through the plain notice, never the cash popup.
    for (const char* table : {"Sign", "SignOnlineReward"})
        for (const auto& row : Rows("Config_Audit", table)) {
            EXPECT_NE(row["rewardType"], 1) << table;
        }
}

}  // namespace

namespace {

// The review set repeats the normal set only in tables that pay and show no
// cash under review (the design note gives each one's reason); any other
// table left as a copy would pay cash there.
TEST(AuditTables, OnlyTablesWithoutCashUnderReviewAreCopies) {
    const std::set<std::string> copies = {
        "AdCoin",   "Bonus", "Enemy", "Level",    "PigLevel", "Research", "ResearchValue", "Robot",
        "SevenGoalWithDrawItem", "WinPhoneMisc", "WinPhoneRobotConfig", "WithDraw", "WithDrawVideo",
    };
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(PROJECT_ASSETS_DIR) + "/Config_Audit")) {
        std::string table = entry.path().stem().string();
        std::string normal = testsupport::ReadText(std::string(PROJECT_ASSETS_DIR) + "/Config/" + table + ".json");
        if (normal == testsupport::ReadText(entry.path().string())) found.insert(table);
    }
    EXPECT_EQ(found, copies);
}

}  // namespace
