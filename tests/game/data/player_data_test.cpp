// The player record's operations: daily refresh, money, experience, videos and the
// ingot schedule, stages, research and the boss red packet.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "engine/sys/clock.h"
#include "game/foundation/tables/hero_tbl.h"
#include "tests/game/data/data_fixture.h"

namespace datatest {
namespace {

using game::EGetMoneyType;
using game::PlayerData;

// Four levels cost 100, 200, 300 and 400. Tasks d1 and a1 count the same taskType and differ in
// tabType, which lets one test tell the daily reset from what it must leave alone.
class PlayerRecord : public DataFixture {
protected:
    // The base set-up goes first because it loads the tables and would overwrite these rows.
    void SetUp() override {
        DataFixture::SetUp();
        SetTable("LevelUp",
                 R"([{"Level":1,"LevelUpExp":100},{"Level":2,"LevelUpExp":200},
                     {"Level":3,"LevelUpExp":300},{"Level":4,"LevelUpExp":400}])");
        SetTable("Task",
                 R"([{"taskId":"d1","tabType":1,"taskType":8,"needCount":1000},
                     {"taskId":"a1","tabType":2,"taskType":8,"needCount":1000},
                     {"taskId":"v1","tabType":1,"taskType":2,"needCount":5}])");
    }
};

// The clock goes from 23:59:59 to 00:00:01, two seconds apart, so the calendar date decides and
// not the time that has passed.
TEST_F(PlayerRecord, NewDayRunsTheDailyResetsOnce) {
    int secondDayReports = 0, reported = -1;
    game::DataHooks::ReportSecondVideoNum = [&](int videos) {
        ++secondDayReports;
        reported = videos;
    };
    Data();
    PlayerData& p = Player();
    // Each of these values differs from the one expected after the reset, so a field the reset
    // missed would show.
    p.Gold = 55;
    p.DailyDrawCount = 4;
    p.WinPhoneTurnCount = 2;
    p.TodayEnergyCount = 1;
    p.FlyRedPocketDailyCount = 6;
    p.videoNum = 9;
    p.OnlineRewardData.Reward(3);
    p.TaskData.AddTaskCount(game::ETaskType::TotalMoney, 1000);
    p.TaskData.GetTask("d1").Rewarded = true;
    p.TaskData.GetTask("a1").Rewarded = true;
    // The next Data() reads the record back from the store, so the edits have to be saved first.
    Data(false).SavePlayerData();

    // Later the same day: nothing daily changes.
    world.clock().SetLocal(At(2026, 1, 1, 23, 59, 59));
    Data();
    EXPECT_EQ(Player().Gold, 55);
    EXPECT_EQ(Player().DailyDrawCount, 4);
    EXPECT_EQ(Player().loginNum, 0);

    world.clock().SetLocal(At(2026, 1, 2, 0, 0, 1));
    Data();
    const PlayerData& q = Player();
    EXPECT_EQ(q.Gold, 10);  // set, not added
    EXPECT_EQ(q.DailyDrawCount, 0);
    EXPECT_EQ(q.WinPhoneTurnCount, 10);
    EXPECT_EQ(q.TodayEnergyCount, 50);
    EXPECT_EQ(q.FlyRedPocketDailyCount, 0);
    EXPECT_EQ(q.OnlineRewardData.RewardedId, 0);
    EXPECT_EQ(q.LoginDateTime, "2026-01-02 00:00:01");
    EXPECT_EQ(q.loginNum, 1);
    EXPECT_EQ(secondDayReports, 1);
    // The report carries the first day's video count.
    EXPECT_EQ(reported, 9);
    EXPECT_EQ(Player().TaskData.GetTask("d1").Count, 0);  // daily task reset
    EXPECT_FALSE(Player().TaskData.GetTask("d1").Rewarded);
    EXPECT_TRUE(Player().TaskData.GetTask("a1").Rewarded);  // achievements stay
    EXPECT_EQ(Player().TaskData.GetTask("a1").Count, 1000);

    // The third day counts again but reports nothing more.
    world.clock().SetLocal(At(2026, 1, 3, 8));
    Data();
    EXPECT_EQ(Player().loginNum, 2);
    EXPECT_EQ(secondDayReports, 1);
}

TEST_F(PlayerRecord, NewDayInAuditModeLeavesGold) {
    Data();
    Player().Gold = 55;
    Data(false).SavePlayerData();
    // Audit mode starts only after the first load, so it covers just the day change. The loginNum
    // of 1 shows that the change did run and that the gold alone was spared.
    game::DataHooks::InAudit = [] { return true; };
    world.clock().SetLocal(At(2026, 1, 2, 9));
    Data();
    EXPECT_EQ(Player().Gold, 55);
    EXPECT_EQ(Player().loginNum, 1);
}

// The clock stands still here, so the reset to 10 gold can only come from the date that does not
// parse.
TEST_F(PlayerRecord, UnreadableLoginDateCountsAsANewDay) {
    Data();
    Player().LoginDateTime = "yesterday-ish";
    Player().Gold = 55;
    Data(false).SavePlayerData();
    Data();
    EXPECT_EQ(Player().Gold, 10);
    EXPECT_EQ(Player().LoginDateTime, "2026-01-01 09:00:00");
}

TEST_F(PlayerRecord, AddMoneyNegativeChangesAndReportsNothing) {
    Data();
    PlayerData& p = Player();
    p.Money = 500;
    EXPECT_EQ(p.AddMoney(-1, EGetMoneyType::Task), 500);
    EXPECT_TRUE(redPockets.empty());
    // Task entries appear with their first progress, so an empty list shows that the task count
    // was never fed, not even with 0.
    EXPECT_TRUE(p.TaskData.Tasks.empty());
}

// Zero is on the accepted side of the limit: only amounts below it are dropped.
TEST_F(PlayerRecord, AddMoneyZeroStillCountsAndReports) {
    Data();
    PlayerData& p = Player();
    EXPECT_EQ(p.AddMoney(0, EGetMoneyType::Task), 0);
    ASSERT_EQ(redPockets.size(), 1u);
    EXPECT_EQ(redPockets[0], 0.0f);
    // Both money tasks now have an entry, at 0.
    EXPECT_EQ(p.TaskData.Tasks.size(), 2u);
    EXPECT_EQ(p.TaskData.GetTask("d1").Count, 0);
}

// The board goal goes up by one for each Board payment whatever its size, while the money goal
// adds the amounts. 800 + 100 reaches the limit of 900 and sets Status to 1, and the Merge payment
// leaves the board goal at 1.
TEST_F(PlayerRecord, AddMoneyFeedsTasksGoalsAndTheBoardGoal) {
    SetTable("SevenGoal",
             R"([{"day":1,"type":5,"maxProgress":3},{"day":1,"type":11,"maxProgress":900}])");
    Data();
    PlayerData& p = Player();
    EXPECT_EQ(p.AddMoney(800, EGetMoneyType::Board), 800);
    EXPECT_EQ(p.TaskData.GetTask("d1").Count, 800);
    EXPECT_EQ(p.SevenGoalDatas.GetTaskProgress(game::SevenGoalType::DropRedPocket, 1), 1);
    EXPECT_EQ(p.SevenGoalDatas.GetTaskProgress(game::SevenGoalType::Money, 1), 800);
    p.AddMoney(100, EGetMoneyType::Merge);
    EXPECT_EQ(p.SevenGoalDatas.GetTaskProgress(game::SevenGoalType::DropRedPocket, 1), 1);
    EXPECT_EQ(p.SevenGoalDatas.GetByDayType(game::SevenGoalType::Money, 1)->Status, 1);
    EXPECT_EQ(redPockets, (std::vector<float>{800.0f, 100.0f}));
}

TEST_F(PlayerRecord, UseMoneyAsFloatCutsTowardZero) {
    PlayerData p;
    p.Money = 100;
    // 12.9 is cut to 12 before it is taken off, so 100 becomes 88 and not 87.1. The integer call
    // below then gives 88 - 200 = -112.
    EXPECT_FLOAT_EQ(p.UseMoney(12.9f, EGetMoneyType::WithDraw), 88.0f);
    EXPECT_EQ(p.UseMoney(int64_t{200}), -112);  // no lower bound
}

// 650 pays for levels 1 to 3 (100 + 200 + 300) and leaves 50 at level 4. The hook is called once
// per level passed, in rising order, rather than once with the final level.
TEST_F(PlayerRecord, AddExpAcrossThreeLevelsReportsEachLevel) {
    PlayerData p;
    EXPECT_EQ(p.AddExp(650), 50);
    EXPECT_EQ(p.PlayerLevel, 4);
    EXPECT_EQ(levelUps, (std::vector<int>{2, 3, 4}));
    // Zero and negative amounts return the balance as it stands.
    EXPECT_EQ(p.AddExp(0), 50);
    EXPECT_EQ(p.AddExp(-5), 50);
}

// Level 4 has a row with a cost of 400 but no level follows it, so the 1390 is kept and nothing is
// spent. The ratio then rises above 1 (1390 / 400 = 3.475), which a progress bar fed with it must
// expect.
TEST_F(PlayerRecord, AddExpAtTheTopLevelOnlyAccumulates) {
    PlayerData p;
    p.PlayerLevel = 4;
    p.Exp = 390;
    EXPECT_EQ(p.AddExp(1000), 1390);
    EXPECT_EQ(p.PlayerLevel, 4);
    EXPECT_TRUE(levelUps.empty());
    EXPECT_FLOAT_EQ(p.GetExpRatio(), 1390.0f / 400.0f);
}

// The amount is read from the settings at each call. The base row gives 2, the override gives 250,
// and 252 - 100 leaves 152 at level 2.
TEST_F(PlayerRecord, AddExpBySourceReadsItsSetting) {
    PlayerData p;
    p.AddExp(game::ELevelUpExpType::Merge);
    EXPECT_EQ(p.Exp, 2);
    SetConfig({{"LevelUpExp_3", "250"}});
    p.AddExp(game::ELevelUpExpType::Merge);
    EXPECT_EQ(p.PlayerLevel, 2);
    EXPECT_EQ(p.Exp, 152);
}

// Minimum and maximum are equal in both AdCoin rows, so the per-video amount is fixed at 100 or
// 200 and only the schedule is random. The cost of 5 on the single ingot tier makes a schedule of
// five entries.
class Videos : public PlayerRecord {
protected:
    void SetUp() override {
        PlayerRecord::SetUp();
        SetTable("AdCoin", R"([{"id":1,"needNum":0,"getNumMin":100,"getNumMax":100},
                                {"id":2,"needNum":3,"getNumMin":200,"getNumMax":200}])");
        SetTable("WithDraw", R"([{"id":11,"amount":0.3,"costAdCoin":"5","maxCount":1}])");
    }
};

// One AddAdCount call moves the coins, the video total, the level, the ingots, the experience and
// the video task together. The ingots are the level's amount plus the schedule entry at the old
// TotalADCount, so the first video takes entry 0.
TEST_F(Videos, EachVideoPaysCoinsIngotsAndTheSchedule) {
    Data();
    PlayerData& p = Player();
    ASSERT_EQ(p.YuanbaoList.size(), 5u);
    int64_t before = p.Yuanbao;
    p.AddAdCount();
    EXPECT_EQ(p.AdCoin, 1);
    EXPECT_EQ(p.FhCoin, 1);
    EXPECT_EQ(p.TotalADCount, 1);
    EXPECT_EQ(p.AdLevel, 1);
    EXPECT_EQ(p.Yuanbao - before, 100 + p.YuanbaoList[0]);
    EXPECT_EQ(p.YuanbaoAdCount, 1);
    EXPECT_EQ(p.Exp, 10);
    EXPECT_EQ(p.TaskData.GetTask("v1").Count, 1);
    // The ingot tier's amount of 0.3 times 10000.
    EXPECT_EQ(p.yuanbaoLevelNum, 3000);

    p.AddAdCount();
    before = p.Yuanbao;
    // The level is raised before the payment: with three videos seen, row 2 applies at once and
    // pays 200, together with entry 2 of the schedule.
    p.AddAdCount();  // the third video reaches level 2 and is paid at it
    EXPECT_EQ(p.AdLevel, 2);
    EXPECT_EQ(p.Yuanbao - before, 200 + p.YuanbaoList[2]);
}

TEST_F(Videos, BeyondTheScheduleAVideoPaysARandomBonus) {
    Data();
    PlayerData& p = Player();
    // Valid indexes are 0 to 4, so a total of 5 is the first one past the end.
    p.TotalADCount = 5;  // the schedule holds five entries
    p.AdLevel = 2;       // the top level: 200 per video
    int64_t before = p.Yuanbao;
    p.AddAdCount();
    EXPECT_EQ(p.AdLevel, 2);
    // Taking off the level's 200 leaves the random part, which must lie between 80 and 160.
    int64_t bonus = p.Yuanbao - before - 200;
    EXPECT_GE(bonus, 80);
    EXPECT_LE(bonus, 160);
}

// YuanbaoAdCount has reached the YuanbaoTotalCount of 30. TotalADCount is put back to 0 so that a
// schedule entry is still there to take, which shows that the cap and not the end of the list
// holds it back. The counter stays at 30.
TEST_F(Videos, TheThirtyFirstVideoPaysOnlyTheAdCoinAmount) {
    Data();
    PlayerData& p = Player();
    p.YuanbaoAdCount = 30;
    p.TotalADCount = 0;
    int64_t before = p.Yuanbao;
    p.AddAdCount();
    EXPECT_EQ(p.Yuanbao - before, 100);
    EXPECT_EQ(p.YuanbaoAdCount, 30);
}

// A block of one video has to carry the whole amount: 0.3 gives 3000, with at most a tenth on top.
TEST_F(PlayerRecord, ScheduleTierWithCostOneGivesOneValueNearTheAmount) {
    SetTable("WithDraw", R"([{"id":11,"amount":0.3,"costAdCoin":"1","maxCount":1}])");
    PlayerData p;
    p.SetYuanbaoList();
    ASSERT_EQ(p.YuanbaoList.size(), 1u);
    EXPECT_GE(p.YuanbaoList[0], 3000);
    EXPECT_LE(p.YuanbaoList[0], 3300);
}

// A tier's costAdCoin lists one block length per withdrawal, so "5,8" gives blocks of 5 and 8
// videos, each worth 10000, and tier 12 adds a block of 4.
TEST_F(PlayerRecord, ScheduleBlocksPayTheirAmountPlusTheLastTopUp) {
    SetTable("WithDraw", R"([{"id":1,"amount":0.3,"costAdCoin":"9","maxCount":1},
                              {"id":11,"amount":1.0,"costAdCoin":"5,8","maxCount":2},
                              {"id":12,"amount":0.5,"costAdCoin":"4","maxCount":1},
                              {"id":13,"amount":5.0,"costAdCoin":"3","maxCount":1}])");
    // The values are random, so the bounds are tried under twenty seeds that can be repeated.
    for (int seed = 0; seed < 20; ++seed) {
        engine::Random::Seed(static_cast<uint64_t>(seed));
        PlayerData p;
        p.SetYuanbaoList();
        // Cash tiers take no part, and the 5-yuan tier ends the schedule.
        ASSERT_EQ(p.YuanbaoList.size(), 5u + 8u + 4u);
        // Adds n entries starting at from. The casts give the signed offsets that iterators work
        // with.
        auto sum = [&](size_t from, size_t n) {
            return std::accumulate(p.YuanbaoList.begin() + static_cast<long>(from),
                                   p.YuanbaoList.begin() + static_cast<long>(from + n), 0);
        };
        int first = sum(0, 5);
        EXPECT_GE(first, 10000 + 80);
        EXPECT_LE(first, 10000 + 120);
        // Each block makes up what the earlier blocks paid beyond their amounts.
        int two = sum(0, 13);
        EXPECT_GE(two, 20000 + 80);
        EXPECT_LE(two, 20000 + 120 + 120);
        // An even share is 10000 / 5 = 2000, and a single entry may exceed it by a tenth, up to
        // 2200.
        int x = 10000 / 5;
        EXPECT_GE(p.YuanbaoList[0], x);
        EXPECT_LE(p.YuanbaoList[0], x * 11 / 10);
    }
}

// Tier 2 comes first in the table but is a cash tier and is skipped, so the 3000 comes from tier
// 11 (0.3 times 10000). Once tier 11 is withdrawn to its limit, the search stops there with
// 1000000 and does not move on to tier 12's 15000.
TEST_F(PlayerRecord, YuanbaoLevelNumberFollowsTheIngotTiers) {
    SetTable("WithDraw", R"([{"id":2,"amount":9.0,"maxCount":1},
                              {"id":11,"amount":0.3,"maxCount":1},
                              {"id":12,"amount":1.5,"maxCount":2},
                              {"id":13,"amount":4.0,"maxCount":0}])");
    PlayerData p;
    p.getYuanbaoLevelNumber();
    EXPECT_EQ(p.yuanbaoLevelNum, 3000);  // tier 11, not yet withdrawn
    p.WithDrawData.AddWithDraw(11);
    p.getYuanbaoLevelNumber();
    EXPECT_EQ(p.yuanbaoLevelNum, 1000000);  // an entry at its limit ends the search

    // Tier 13 is placed first on purpose: the search meets its entry before it reaches tier 12,
    // and must go on to 1.5 times 10000.
    SetTable("WithDraw", R"([{"id":13,"amount":4.0,"maxCount":0},
                              {"id":12,"amount":1.5,"maxCount":2}])");
    p.WithDrawData.AddWithDraw(13);
    p.getYuanbaoLevelNumber();
    EXPECT_EQ(p.yuanbaoLevelNum, 15000);  // a disabled tier with an entry is passed over
}

struct StageCase {
    int level, stage, step;
};

// A level divisible by five is step 5 of stage level / 5, which is why 0 gives stage 0, step 5.
// Any other level belongs to the next stage: 11 is 2 * 5 + 1, so stage 3, step 1.
TEST_F(PlayerRecord, GameLevelStages) {
    for (StageCase c : {StageCase{5, 1, 5}, StageCase{6, 2, 1}, StageCase{0, 0, 5},
                        StageCase{10, 2, 5}, StageCase{11, 3, 1}, StageCase{1, 1, 1}}) {
        EXPECT_EQ(PlayerData::GetGameLevelStage(c.level), (std::vector<int>{c.stage, c.step}))
            << "level " << c.level;
    }
}

// An effect is the level times the table's percentage: id 1 at level 2 with AtkUp 5 gives 0.1, and
// id 6 at level 1 with HPDown 10 gives 0.1 too. An id that was never raised gives 0.
TEST_F(PlayerRecord, ResearchLevelsAndTheirEffects) {
    SetTable("Research", R"([{"Level":1},{"Level":2}])");
    SetTable("ResearchValue", R"([{"AtkUp":5,"CritProb":2,"HPDown":10}])");
    Data();
    PlayerData& p = Player();
    EXPECT_EQ(p.GetResearchLevel(1), 0);
    EXPECT_EQ(p.GetResearshInfoByID(1), 0.0f);
    EXPECT_EQ(p.AddResearchLevel(1), 1);
    EXPECT_EQ(p.AddResearchLevel(1), 2);
    EXPECT_EQ(p.AddResearchLevel(1), 2);  // the table's top
    EXPECT_EQ(p.AddResearchLevel(6), 1);
    EXPECT_FLOAT_EQ(p.GetResearshInfoByID(1), 0.1f);
    EXPECT_FLOAT_EQ(p.GetResearshInfoByID(6), 0.1f);
    EXPECT_EQ(p.GetResearshInfoByID(7), 0.0f);
    // No save is called by the test, so the level read back here was stored by AddResearchLevel.
    Data();
    EXPECT_EQ(Player().GetResearchLevel(1), 2);  // saved
}

TEST_F(PlayerRecord, RandomSortListIsAUniformShuffle) {
    std::vector<int> items{1, 2, 3};
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 600; ++i) {
        std::vector<int> out = PlayerData::RandomSortList(items);
        std::vector<int> sorted = out;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, items);
        ++seen[out];
    }
    EXPECT_EQ(seen.size(), 6u);
    // Each of the six orders is expected about 100 times in 600 runs. The bound of 60 lies more
    // than four standard deviations below that, so chance rarely fails the test.
    for (const auto& [order, n] : seen) EXPECT_GT(n, 60);
    // The shuffle returns a new list and leaves its input in order.
    EXPECT_EQ(items, (std::vector<int>{1, 2, 3}));
}

TEST_F(PlayerRecord, BossRedPocketAtANewStage) {
    Data();
    PlayerData& p = Player();
    // Level 6 is the first step of stage 2, and so are 11 and 16 for the stages after it. Each
    // entry to a stage adds one amount from 100 to 499 to the list.
    p.GameLevel = 6;
    p.AddBossRedPocket();
    ASSERT_EQ(p.BossRedPocketList.size(), 1u);
    EXPECT_GE(p.BossRedPocketList[0], 100);
    EXPECT_LT(p.BossRedPocketList[0], 500);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].first, "ui_getbossmoney");

    // Kept but not shown while a panel is open or in audit mode.
    game::DataHooks::CurrentUI = [] { return std::string("ui_task"); };
    p.GameLevel = 11;
    p.AddBossRedPocket();
    // The open panel is cleared so that audit mode alone holds back the third one.
    game::DataHooks::CurrentUI = nullptr;
    game::DataHooks::InAudit = [] { return true; };
    p.GameLevel = 16;
    p.AddBossRedPocket();
    EXPECT_EQ(p.BossRedPocketList.size(), 3u);
    EXPECT_EQ(panels.size(), 1u);
    Data();
    EXPECT_EQ(Player().BossRedPocketList.size(), 3u);  // saved
}

TEST_F(PlayerRecord, LevelUpCashPopupWithinAStage) {
    SetTable("Level", R"([{"id":2,"redPocektPro":1},{"id":3,"redPocektPro":-1},
                           {"id":11,"redPocektPro":1}])");
    PlayerData p;
    // Level 3 lies inside a stage, so the amount goes to a popup and not to the list. The row
    // looked up is that of the level before.
    p.GameLevel = 3;  // row 2
    p.AddBossRedPocket();
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].first, "ui_getmoney");
    ASSERT_EQ(panels[0].second.size(), 2u);
    // any_cast needs the exact type, so a caller that passed an int as the amount would make this
    // throw.
    int64_t amount = std::any_cast<int64_t>(panels[0].second[0]);
    EXPECT_GE(amount, 100);
    EXPECT_LT(amount, 500);
    EXPECT_EQ(std::any_cast<EGetMoneyType>(panels[0].second[1]), EGetMoneyType::MapUp);
    EXPECT_TRUE(p.BossRedPocketList.empty());

    p.GameLevel = 4;  // row 3 never pays
    p.AddBossRedPocket();
    p.GameLevel = 52;  // beyond 50 the rows repeat: (52 - 12) % 40 + 11 = 11
    p.AddBossRedPocket();
    ASSERT_EQ(panels.size(), 2u);
}

// Having exactly the cost is enough. The 5 coins that suffice at level 1 fall short of the 9
// needed at level 2, and level 3 has no next level to pay for, so no number of coins lights the
// point there.
TEST_F(PlayerRecord, PigRedPoint) {
    SetTable("PigLevel", R"([{"level":1,"costAdCoin":5},{"level":2,"costAdCoin":9},{"level":3}])");
    PlayerData p;
    p.AdCoin = 4;
    EXPECT_FALSE(p.HasRedPoint_Pig());
    p.AdCoin = 5;
    EXPECT_TRUE(p.HasRedPoint_Pig());
    p.PigLevel = 2;
    EXPECT_FALSE(p.HasRedPoint_Pig());
    p.AdCoin = 9;
    EXPECT_TRUE(p.HasRedPoint_Pig());
    p.PigLevel = 3;  // the last level
    EXPECT_FALSE(p.HasRedPoint_Pig());
}

TEST_F(PlayerRecord, SevenDayRedPointShowsClaimableGoalsOfThatDay) {
    SetTable("SevenGoal",
             R"([{"day":1,"type":8,"maxProgress":2},{"day":2,"type":8,"maxProgress":1}])");
    Data();
    PlayerData& p = Player();
    EXPECT_FALSE(p.ShowSevenDayRedPoint(1));
    // Progress of 2 completes day 1's goal. Day 2's goal asks for only 1, yet its point stays
    // dark.
    p.SevenGoalDatas.AddTaskProgress(game::SevenGoalType::Enemy, 2);
    EXPECT_TRUE(p.ShowSevenDayRedPoint(1));
    EXPECT_FALSE(p.ShowSevenDayRedPoint(2));
    // Status 2 takes the goal out of the claimable ones, although its progress is still full.
    p.SevenGoalDatas.GetByDayType(game::SevenGoalType::Enemy, 1)->Status = 2;
    EXPECT_FALSE(p.ShowSevenDayRedPoint(1));
}

// A level equal to the hero's is enough to unlock. Negative gold is ignored when added, but
// spending has no lower bound: 10 - 15 gives -5 gold and 40 - 41 gives -1 energy.
TEST_F(PlayerRecord, HeroUnlockAndSmallBalances) {
    PlayerData p;
    game::HeroConfig hero;
    hero.Level = 2;
    EXPECT_FALSE(p.IsUnLockHero(hero));
    p.Level = 2;
    EXPECT_TRUE(p.IsUnLockHero(hero));
    using game::EResourceSource;
    EXPECT_EQ(p.AddGold(-3, EResourceSource::TaskReward), 10);
    EXPECT_EQ(p.UseGold(15, EResourceSource::Research), -5);
    EXPECT_EQ(p.AddEnergy(0, EResourceSource::TaskReward), 40);
    EXPECT_EQ(p.UseEnergy(41, EResourceSource::HeroBought), -1);
}

// The countdown is reduced only while it is above zero: 0.5 falls to 0.2 and then to -0.1, where
// the third call leaves it. The other timers count up without a limit and reach 0.9.
TEST_F(PlayerRecord, FrameTimers) {
    PlayerData p;
    p.DailyFLBtnCountDown = 0.5f;
    p.UpdateTime(0.3f);
    p.UpdateTime(0.3f);
    EXPECT_NEAR(p.DailyFLBtnCountDown, -0.1f, 1e-5);
    p.UpdateTime(0.3f);
    EXPECT_NEAR(p.DailyFLBtnCountDown, -0.1f, 1e-5);  // stays once below zero
    EXPECT_NEAR(p.FlyRedPocketTime, 0.9f, 1e-5);
    EXPECT_NEAR(p.TotalOnlineTime, 0.9f, 1e-5);
    EXPECT_NEAR(p.OnlineRewardData.OnlineTime, 0.9f, 1e-5);
}

}  // namespace
}  // namespace datatest
