// The catalogue tables' own lookups.
#include <gtest/gtest.h>

#include <map>

#include "engine/sys/clock.h"
#include "game/foundation/random_by_weight.h"
#include "game/foundation/tables/all_tables.h"
#include "tests/game/foundation/foundation_fixture.h"

using game::TableManager;

namespace {

class TableLookupsTest : public foundationtest::FoundationTest {
protected:
    // Puts the JSON in place of any table already held under that name, then fetches it by type.
    // The name must be T's class name without the Tbl suffix, or the fetch looks for a different
    // table.
    template <class T>
    std::shared_ptr<T> Load(const std::string& name, const std::string& json) {
        TableManager::RefreshTbl(name, json);
        return TableManager::GetTable<T>();
    }
};

TEST_F(TableLookupsTest, OnlineRewardChain) {
    auto t = Load<game::OnlineRewardTbl>("OnlineReward",
                                         R"([{"id":1},{"id":2},{"id":3},{"id":4},{"id":5}])");
    // The argument is the last id taken, with 0 meaning none yet: 0 gives row 1 and 2 gives row 3.
    // At or past the last id, and in an empty table, there is no next reward.
    EXPECT_EQ(t->NextReward(0)->id, 1);
    EXPECT_EQ(t->NextReward(2)->id, 3);
    EXPECT_EQ(t->NextReward(5), nullptr);
    EXPECT_EQ(t->NextReward(9), nullptr);
    EXPECT_EQ(Load<game::OnlineRewardTbl>("OnlineReward", "[]")->NextReward(0), nullptr);
}

TEST_F(TableLookupsTest, AdCoinLevels) {
    auto t = Load<game::AdCoinTbl>("AdCoin", R"([{"id":1,"needNum":0,"getNumMin":5,"getNumMax":5},
        {"id":2,"needNum":10,"getNumMin":1,"getNumMax":3}])");
    // Equal bounds leave one possible result, so level 1 gives exactly 5; level 2 draws from 1 to
    // 3 with both ends allowed.
    EXPECT_EQ(t->GetAdCoin(1), 5);
    for (int i = 0; i < 50; ++i) {
        int v = t->GetAdCoin(2);
        EXPECT_TRUE(v >= 1 && v <= 3) << v;
    }
    // An unknown level pays 0 and does not fail.
    EXPECT_EQ(t->GetAdCoin(9), 0);
    EXPECT_TRUE(t->CanAdLevel(1, 10));  // level 1 -> row 2 needs 10
    EXPECT_FALSE(t->CanAdLevel(1, 9));
    EXPECT_FALSE(t->CanAdLevel(2, 1000));  // no level after the last
    EXPECT_EQ(t->GetConfig(2)->needNum, 10);
}

TEST_F(TableLookupsTest, DayAndIdLookups) {
    auto bonus = Load<game::BonusTbl>("Bonus", R"([{"day":1},{"day":2}])");
    EXPECT_EQ(bonus->GetBonusConfig(2)->day, 2);
    // Days count from 1, so 0 misses just as the day after the last one does.
    EXPECT_EQ(bonus->GetBonusConfig(0), nullptr);
    EXPECT_EQ(bonus->GetBonusConfig(3), nullptr);

    auto seven = Load<game::SevenGoalTbl>(
        "SevenGoal",
        R"([{"day":1,"type":1,"score":1},{"day":1,"type":7},{"day":1,"type":1,"score":2},{"day":2,"type":1}])");
    // Two rows share day 1 and type 1, with scores 1 and 2; the first in table order wins. The
    // lookup by day alone returns all three rows of day 1.
    EXPECT_EQ(seven->GetSevenGoalItemByDayType(1, 1)->score, 1);
    EXPECT_EQ(seven->GetSevenGoalItemByDayType(3, 1), nullptr);
    EXPECT_EQ(seven->GetSevenGoalItemByDay(1).size(), 3u);
    EXPECT_TRUE(seven->GetSevenGoalItemByDay(9).empty());

    auto withDraw = Load<game::WithDrawTbl>(
        "WithDraw",
        R"([{"id":1,"maxCount":2,"costAdCoin":"10,20","songCount":"3"},{"id":11,"maxCount":-1}])");
    EXPECT_EQ(withDraw->GetMaxCountById(1), 2);
    // An unknown id reads as a count of 0, whereas a stored -1 is passed through unchanged, so the
    // two stay distinguishable.
    EXPECT_EQ(withDraw->GetMaxCountById(5), 0);
    EXPECT_EQ(withDraw->GetDrawItemById(11)->maxCount, -1);
    EXPECT_EQ(withDraw->GetDrawItemById(1)->CostList(), (std::vector<int>{10, 20}));
    // A text without a comma is a list of one.
    EXPECT_EQ(withDraw->GetDrawItemById(1)->SongList(), (std::vector<int>{3}));
    EXPECT_TRUE(withDraw->GetRandomConfig());
}

TEST_F(TableLookupsTest, ResearchCostsAndValues) {
    auto cost = Load<game::ResearchTbl>(
        "Research",
        R"([{"Level":1,"AtkUpConsume":10,"HPDown":60},{"Level":2,"CritProbConsime":22}])");
    EXPECT_EQ(cost->MaxLevel(), 2);
    // The first argument is the level and the second picks the cost column: 1 reads AtkUpConsume,
    // 2 reads CritProbConsime and 6 reads HPDown. A level without a row, or a column id such as 7,
    // costs 0.
    EXPECT_EQ(cost->GetConsumeByLVID(1, 1), 10);
    EXPECT_EQ(cost->GetConsumeByLVID(1, 6), 60);
    EXPECT_EQ(cost->GetConsumeByLVID(2, 2), 22);
    EXPECT_EQ(cost->GetConsumeByLVID(3, 1), 0);
    EXPECT_EQ(cost->GetConsumeByLVID(1, 7), 0);
    auto value = Load<game::ResearchValueTbl>("ResearchValue", R"([{"AtkUp":5,"HPDown":2.5}])");
    // The value table uses the same ids for its columns but takes no level; id 0 gives 0.
    EXPECT_FLOAT_EQ(value->GetValueByID(1), 5.f);
    EXPECT_FLOAT_EQ(value->GetValueByID(6), 2.5f);
    EXPECT_FLOAT_EQ(value->GetValueByID(0), 0.f);
}

TEST_F(TableLookupsTest, PhoneLotterySettingsAndRounds) {
    // IsOpen depends on the world's clock, so the test sets it to a time inside the January to
    // June window and later to one after it.
    world_.clock().SetLocal(engine::DateTime::FromParts(2026, 3, 1, 12));
    auto misc = Load<game::WinPhoneMiscTbl>("WinPhoneMisc", R"([{"openFunction":true,
        "startTime":"2026-01-01 00:00:00","endTime":"2026-06-01 00:00:00","signPhoneChipStr":"5,5,10"}])");
    EXPECT_TRUE(misc->IsOpen());
    world_.clock().SetLocal(engine::DateTime::FromParts(2026, 7, 1));
    EXPECT_FALSE(misc->IsOpen());
    // The index counts from 0, so 2 picks the third entry of "5,5,10". Index 9 is past the end and
    // gives 20, which equals the sum of the entries.
    EXPECT_EQ(misc->GetSignPhoneCount(2), 10);
    EXPECT_EQ(misc->GetSignPhoneCount(9), 20);

    // MAX_ROUND is static and is raised to the highest round in the rewards, here from 3 to 5. It
    // starts from a known value and is put back afterwards because it outlives this test.
    game::WinPhoneMiscTbl::MAX_ROUND = 3;
    auto rewards = Load<game::WinPhoneTurntableRewardsTbl>(
        "WinPhoneTurntableRewards",
        R"([{"round":1,"rewardIndex":0},{"round":5,"rewardIndex":0},{"round":1,"rewardIndex":1}])");
    const auto& map = rewards->GetTurntableRewardsMap();
    ASSERT_EQ(map.at(1).size(), 2u);
    EXPECT_EQ(map.at(1)[1]->rewardIndex, 1);
    EXPECT_EQ(game::WinPhoneMiscTbl::MAX_ROUND, 5);
    game::WinPhoneMiscTbl::MAX_ROUND = 3;
    for (int i = 0; i < 100; ++i) {
        int r = game::WinPhoneTurntableRewardsTbl::RandomRange(0, 2);
        EXPECT_TRUE(r >= 0 && r <= 2);
    }

    auto notices = Load<game::WinPhoneNoticeConfigTbl>(
        "WinPhoneNoticeConfig", R"([{"id":1,"prob":50},{"id":2,"prob":30},{"id":3,"prob":20}])");
    // The probabilities add up in row order to the bounds 50, 80 and 100, and the first bound
    // above the argument wins. So 79.5 falls to id 2 and 99 to id 3, while 100 is below no bound
    // and gives null.
    EXPECT_EQ(notices->GetNoticeConfigByPro(0)->id, 1);
    EXPECT_EQ(notices->GetNoticeConfigByPro(79.5f)->id, 2);
    EXPECT_EQ(notices->GetNoticeConfigByPro(99)->id, 3);
    EXPECT_EQ(notices->GetNoticeConfigByPro(100), nullptr);
    EXPECT_EQ(notices->GetWinPhoneNotices().size(), 3u);
}

TEST_F(TableLookupsTest, WeightedTablesDrawByWeight) {
    int32_t seed = 1;
    // Counting seeds make the draws repeatable. The lambda refers to the local seed, so the source
    // must be reset before this test returns.
    game::RandomSeed::SetSource([&seed] { return seed++; });
    auto roulette = Load<game::RouletteTbl>(
        "Roulette",
        R"([{"index":0,"weight":1},{"index":1,"weight":0,"ad":1},{"index":2,"weight":3}])");
    auto zhanbu = Load<game::ZhanBuTbl>(
        "ZhanBu", R"([{"index":1,"weight":3,"type":2},{"index":2,"weight":1}])");
    std::map<int, int> wheel, fortune;
    for (int i = 0; i < 8000; ++i) {
        ++wheel[roulette->Random()->index];
        ++fortune[zhanbu->Random(1)->index];
    }
    game::RandomSeed::SetSource(nullptr);
    EXPECT_EQ(wheel[1], 0);
    // Index 2 holds 3 of the total weight 4, so 8000 draws should give about 6000. The spread is
    // roughly 39 draws, which makes 300 a wide margin.
    EXPECT_NEAR(wheel[2], 6000, 300);
    EXPECT_NEAR(fortune[1], 6000, 300);  // the pool holds every row, whatever its type
    EXPECT_EQ(zhanbu->list1.size(), 2u);
    // A group without a pool gives null, not a draw from another group.
    EXPECT_EQ(zhanbu->Random(3), nullptr);
    EXPECT_TRUE(roulette->list[1].Ad());
}

}  // namespace
