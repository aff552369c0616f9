/*
 * Checks how Config turns the text rows of the Config table into typed values. The fixture writes
 * a small table into a private assets folder and loads it through TableManager, and the tests then
 * ask Config for keys that are present, repeated, missing or malformed. The last test leaves that
 * table behind and reads the shipped settings in both modes.
 */
#include "game/foundation/config.h"

#include <gtest/gtest.h>

#include "tests/game/foundation/foundation_fixture.h"

using game::Config;

namespace {

class ConfigTest : public foundationtest::FoundationTest {
protected:
    void SetUp() override {
        // The rows cover the edge cases: a key given twice, the same key in lower case, a number
        // beyond 32 bits, a list kept as text, and digits followed by letters.
        WriteAsset("Config/Config.json", R"([
            {"key":"MaxEnergy","value":"100"},
            {"key":"MaxEnergy","value":"5"},
            {"key":"LevelRewardCoe","value":"2.5"},
            {"key":"LevelRewardMax","value":"9000000000"},
            {"key":"RouletteAdCountList","value":"4,7,10"},
            {"key":"Broken","value":"12abc"},
            {"key":"maxenergy","value":"1"}
        ])");
        // Must come after the write, since Init loads what is in the folder at that moment.
        game::TableManager::Init();
    }
};

TEST_F(ConfigTest, GetConvertsTheFirstRowOfTheKey) {
    // Two rows carry this key, 100 and then 5; the first one wins.
    EXPECT_EQ(Config::Get<int>("MaxEnergy"), 100);
    EXPECT_FLOAT_EQ(Config::Get<float>("LevelRewardCoe"), 2.5f);
    // 9000000000 is past the largest 32-bit integer, so this needs a 64-bit long.
    EXPECT_EQ(Config::Get<long>("LevelRewardMax"), 9000000000L);
    EXPECT_EQ(Config::Get<std::string>("RouletteAdCountList"), "4,7,10");
    EXPECT_EQ(world_.log().ErrorCount(), 0u);
}

TEST_F(ConfigTest, DefaultIsReturnedSilentlyForAMissingKey) {
    EXPECT_EQ(Config::Get("RouletteCount", 5), 5);
    EXPECT_FLOAT_EQ(Config::Get("FeedAdDelaySeconds", 2.5f), 2.5f);
    EXPECT_EQ(Config::Get("Nothing", "x,y"), "x,y");
    EXPECT_EQ(Config::Get("MaxEnergy", 7), 100);  // a present key ignores the default
    EXPECT_EQ(world_.log().ErrorCount(), 0u);
}

TEST_F(ConfigTest, RequiredKeyMissingIsLoggedAndThrows) {
    // Without a default a missing key is an error twice over: a log line naming the key, and an
    // exception.
    EXPECT_THROW(Config::Get<int>("CreateEnergyTime"), game::ConfigKeyNotFound);
    EXPECT_TRUE(world_.log().ContainsError("不存在的配置,key:CreateEnergyTime"));
    EXPECT_THROW(Config::Get<int>("MAXENERGY"), game::ConfigKeyNotFound);  // case-sensitive
}

TEST_F(ConfigTest, TextThatDoesNotConvertThrows) {
    EXPECT_THROW(Config::Get<int>("Broken"), game::ConfigFormatError);
    // The default stands in for a missing key, not for a bad value, so this still throws.
    EXPECT_THROW(Config::Get("Broken", 1), game::ConfigFormatError);
    // 2.5 read as an int is refused, not cut down to 2.
    EXPECT_THROW(Config::Get<int>("LevelRewardCoe"), game::ConfigFormatError);
}

TEST_F(ConfigTest, ARefreshedTableTakesEffectAtOnce) {
    // The new text replaces the loaded rows, and the next Get must see 250. A converted value kept
    // from an earlier call would break this.
    game::TableManager::RefreshTbl("Config", R"([{"key":"MaxEnergy","value":"250"}])");
    EXPECT_EQ(Config::Get<int>("MaxEnergy"), 250);
}

TEST_F(ConfigTest, ShippedSettingsHoldEveryKeyOfTheCatalogue) {
    // Replaces the private folder set by the fixture, so the rows written in SetUp play no part
    // after the next Init.
    engine::Resources::SetRoot(PROJECT_ASSETS_DIR);
    for (bool audit : {false, true}) {
        // The fixture's audit query reads this member, so it has to be set before Init picks the
        // table set.
        audit_ = audit;
        game::TableManager::Init();
        for (const char* key : {"MaxEnergy",
                                "CreateEnergyTime",
                                "GuideStopSeconds",
                                "GuideMaxLevel",
                                "RewardEnergLevel",
                                "PackageMoneyTimeMin",
                                "PackageMoneyTimeMax",
                                "MaxLevelEnergy",
                                "MergeEnergy",
                                "FreeEnergy",
                                "RedBagMoreMin",
                                "RedBagMoreMax",
                                "RedBagLessMin",
                                "RedBagLessMax",
                                "withdrawVideoAchiveTLAdTypr",
                                "FreeEnergyCount",
                                "FreeGold",
                                "ADCD",
                                "NewPlayerEnergy",
                                "EnergyDailyCount",
                                "bossMoneyMin",
                                "bossMoneyMax",
                                "gameLevelUpMoneyMin",
                                "gameLevelUpMoneyMax",
                                "YuanbaoTotalCount",
                                "FlyRedPocketDailyCount",
                                "FlyRedPocketCD",
                                "FlyRedPocketMoneyMin",
                                "FlyRedPocketMoneyMax",
                                "MaxLv",
                                "AdGetMoneyLimit",
                                "DailyWithDrawCount",
                                "EnergyDailyFLAchieveBtnCD",
                                "RouletteCount",
                                "ZhanBuCostGold",
                                "FreeEnergyCount"})
            EXPECT_NO_THROW(Config::Get<int>(key)) << key;
        // The type number is part of the key, from LevelUpExp_1 to LevelUpExp_7.
        for (int type = 1; type <= 7; ++type)
            EXPECT_NO_THROW(Config::Get<int>("LevelUpExp_" + std::to_string(type)));
        for (const char* key :
             {"LevelRewardCoe", "EnergyFSADPro", "FeedAdDelaySeconds", "RewardViewInteractionAdPro",
              "RewardViewInteractionAdDelaySeconds", "ComInteractionAdPro"})
            EXPECT_NO_THROW(Config::Get<float>(key)) << key;
        EXPECT_NO_THROW(Config::Get<long>("LevelRewardMax"));
        EXPECT_NO_THROW(Config::Get<std::string>("RouletteAdCountList"));
        // The log is not cleared between the two passes, so an error from the first would also
        // fail the second.
        EXPECT_EQ(world_.log().ErrorCount(), 0u);
    }
}

}  // namespace
