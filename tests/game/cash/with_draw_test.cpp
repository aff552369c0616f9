// Withdrawal rules: tier order, limits, funds, costs, levels, the daily gate, ingot
// tiers, the history cap and the daily-benefit progress.
#include <gtest/gtest.h>

#include <functional>

#include "game/data/with_draw_video_data.h"
#include "game/foundation/tables/with_draw_tbl.h"
#include "game/foundation/tables/with_draw_video_tbl.h"
#include "tests/game/data/data_fixture.h"

namespace datatest {
namespace {

// Checks the withdrawal rules on the player record, without panels or payouts. SetUp installs cash
// tiers 1 to 4 and ingot tiers 11 and 12, then loads the player; tests record withdrawals with
// AddWithDraw and read the answer and the last tip. For cash, the daily gate is reached only after
// the other rules, and the clock starts on the registration day, when the gate is shut. The
// registration tip therefore proves that a request passed all the rules before the gate.
class WithDraw : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        SetTable("WithDraw", R"([
            {"id":1,"amount":0.3,"costAdCoin":"0","songCount":"1","maxCount":1},
            {"id":2,"amount":1.0,"costAdCoin":"5,10,20","songCount":"5,6,7","maxCount":3},
            {"id":3,"amount":2.0,"costAdCoin":"8","songCount":"1","maxCount":-1},
            {"id":4,"amount":9.0,"costAdCoin":"1","songCount":"1","maxCount":0},
            {"id":11,"amount":0.5,"costAdCoin":"3","songCount":"","maxCount":2},
            {"id":12,"amount":1.0,"costAdCoin":"4","songCount":"","maxCount":1}])");
        Data();
    }
    // Looks the record up on each call, so it still refers to the current player after Data has
    // loaded it again.
    game::WithDrawData& W() { return Player().WithDrawData; }
    const game::WithDrawConfig& Tier(int id) {
        return *game::TableManager::GetTable<game::WithDrawTbl>()->GetDrawItemById(id);
    }
    // A player who meets every requirement but the one a test is about.
    void Rich() {
        Player().Money = 1000000;
        Player().Yuanbao = 1000000;
        Player().AdCoin = 1000;
        Player().GameLevel = 50;
    }
    std::string LastTip() { return tips.empty() ? "" : tips.back(); }
};

// The refusal of the registration day (the fixture's clock stands on it).
constexpr const char* kRegistrationDay = "withdraw_gateNewPlayer";

TEST_F(WithDraw, NewRecordArmsTheGateOnTheRegistrationDay) {
    EXPECT_EQ(W().SetTime, 1);
    game::WithDrawData w;
    w.Init(At(2026, 3, 2));
    // 2 March is day 31 + 28 + 2 = 61 of the year.
    EXPECT_EQ(w.SetTime, 61);
}

TEST_F(WithDraw, EarlierTiersMustBeUsedUp) {
    Rich();
    EXPECT_FALSE(W().isCanWithDraw(2, 1));
    EXPECT_EQ(LastTip(), "withDraw_tips3");
    W().AddWithDraw(1);
    tips.clear();
    W().isCanWithDraw(2, 1);
    EXPECT_EQ(LastTip(), kRegistrationDay);  // past the order checks
}

TEST_F(WithDraw, AnUnlimitedEarlierTierNeedsOneWithdrawal) {
    Rich();
    W().AddWithDraw(1);
    W().AddWithDraw(2);
    W().AddWithDraw(2);
    W().AddWithDraw(2);
    // Tier 3 has no withdrawal yet, so the order rule alone would show its tip. The silence shows
    // that a maxCount of 0 takes precedence.
    EXPECT_FALSE(W().isCanWithDraw(4, 1));  // disabled: no tip
    EXPECT_TRUE(tips.empty());
    // In this table tier 3 is the only tier before 5. Its maxCount of -1 can never be used up, so
    // one recorded withdrawal has to be enough.
    SetTable("WithDraw", R"([{"id":3,"amount":2.0,"costAdCoin":"8","songCount":"1","maxCount":-1},
                              {"id":5,"amount":1.0,"costAdCoin":"1","songCount":"1","maxCount":1}])");
    EXPECT_FALSE(W().isCanWithDraw(5, 1));
    EXPECT_EQ(LastTip(), "withDraw_tips3");
    W().AddWithDraw(3);
    tips.clear();
    W().isCanWithDraw(5, 1);
    EXPECT_EQ(LastTip(), kRegistrationDay);
}

struct OrderCase {
    const char* name;
    int recorded;  // withdrawals of tier 2 so far
    int count;     // the ordinal asked for
    const char* tip;
};

// Tier 1 is used up in each case, so tier 2 alone decides: its three withdrawals go in turn, and a
// fourth is over the limit.
class WithDrawOrder : public WithDraw, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(WithDrawOrder, OwnEarlierWithdrawalsAndTheLimit) {
    Rich();
    W().AddWithDraw(1);
    for (int i = 0; i < GetParam().recorded; ++i) W().AddWithDraw(2);
    W().isCanWithDraw(2, GetParam().count);
    EXPECT_EQ(LastTip(), GetParam().tip);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WithDrawOrder,
    ::testing::Values(OrderCase{"SecondWithoutFirst", 0, 2, "withDraw_tips3"},
                      OrderCase{"ThirdAfterOne", 1, 3, "withDraw_tips3"},
                      OrderCase{"SecondAfterOne", 1, 2, kRegistrationDay},
                      OrderCase{"LimitReached", 3, 4, "withdraw_CountNotEnough"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WithDraw, CostFollowsTheRecordedWithdrawals) {
    EXPECT_EQ(Tier(2).GetCostAdCoin(), 5);
    EXPECT_EQ(Tier(2).GetWithDrawTimes(), 1);
    // Two recorded withdrawals select the third entry of 5,10,20. AddWithDraw only records; it
    // does not mind that tier 1 is unused.
    W().AddWithDraw(2);
    W().AddWithDraw(2);
    EXPECT_EQ(Tier(2).GetCostAdCoin(), 20);
    EXPECT_EQ(Tier(2).GetWithDrawTimes(), 3);
    W().AddWithDraw(3);
    W().AddWithDraw(3);
    EXPECT_EQ(Tier(3).GetCostAdCoin(), 8);
    // An unlimited tier still reports withdrawal 1 after two have been recorded.
    EXPECT_EQ(Tier(3).GetWithDrawTimes(), 1);
    // A list shorter than the limit repeats its last entry.
    EXPECT_EQ(Tier(2).GetCostAdCoin(7), 20);
    // The argument counts from 0 and the message from 1, so 7 is reported as withdrawal 8.
    EXPECT_TRUE(world.log().ContainsError("costAdCoin has no entry for withdrawal 8"));
}

TEST_F(WithDraw, FundsCoinsAndLevel) {
    Rich();
    // 0.3 yuan at 10000 units each is 3000, so this is one unit short.
    Player().Money = 2999;
    EXPECT_FALSE(W().isCanWithDraw(1, 1));
    EXPECT_EQ(LastTip(), "not_sufficient_funds");
    Player().Money = 3000;
    W().isCanWithDraw(1, 1);
    EXPECT_EQ(LastTip(), kRegistrationDay);

    W().AddWithDraw(1);
    W().AddWithDraw(2);
    W().AddWithDraw(2);
    Player().Money = 10000;
    Player().AdCoin = 19;  // the third withdrawal costs 20
    W().isCanWithDraw(2, 3);
    EXPECT_EQ(LastTip(), "withdraw_adCoinNotEnough");
    Player().AdCoin = 20;
    // The needed level comes from songCount, here the third entry of 5,6,7.
    Player().GameLevel = 6;  // the third needs game level 7
    W().isCanWithDraw(2, 3);
    EXPECT_EQ(LastTip(), "withdraw_levelNotEnough");
    Player().GameLevel = 7;
    W().isCanWithDraw(2, 3);
    EXPECT_EQ(LastTip(), kRegistrationDay);
    // The rules never spend anything.
    EXPECT_EQ(Player().Money, 10000);
    EXPECT_EQ(Player().AdCoin, 20);
}

TEST_F(WithDraw, OneCashWithdrawalPerDayAfterTheFirstAttemptArmsTheGate) {
    Rich();
    // No attempt is recorded as a withdrawal, so tier 1's limit of one is not reached and only the
    // gate decides.
    auto attempt = [&](engine::DateTime when) {
        world.clock().SetLocal(when);
        return W().isCanWithDraw(1, 1);
    };
    // Nothing was withdrawn: the refusal says why, not that the day's chance is used.
    EXPECT_FALSE(attempt(At(2026, 1, 1, 10)));  // registration day
    EXPECT_EQ(LastTip(), kRegistrationDay);
    EXPECT_FALSE(attempt(At(2026, 1, 3, 10)));  // first later day of trying: open tomorrow
    EXPECT_EQ(LastTip(), "withdraw_loginTomorrow");
    EXPECT_FALSE(attempt(At(2026, 1, 3, 11)));
    EXPECT_EQ(LastTip(), "withdraw_loginTomorrow");
    // The refused tries on the 3rd armed the gate, so it opens on the 4th. A true answer uses up
    // the day at once, even with no withdrawal recorded, hence the refusal at 18:00.
    EXPECT_TRUE(attempt(At(2026, 1, 4, 10)));
    EXPECT_FALSE(attempt(At(2026, 1, 4, 18)));
    EXPECT_EQ(W().SetTime, 4);
    EXPECT_TRUE(attempt(At(2026, 1, 5, 8)));
    Data();
    EXPECT_EQ(W().SetTime, 5);  // the gate saves
}

TEST_F(WithDraw, TheGateComparesDaysOfTheYear) {
    Rich();
    W().SetTime = 200;
    // Day 365 is later than 200, so the gate opens and takes 365 as its day. On 1 January the day
    // is 1, not later than 365, so it is shut: the year plays no part.
    world.clock().SetLocal(At(2026, 12, 31, 10));
    EXPECT_TRUE(W().isCanWithDraw(1, 1));
    world.clock().SetLocal(At(2027, 1, 1, 10));
    EXPECT_FALSE(W().isCanWithDraw(1, 1));
    EXPECT_EQ(LastTip(), "withdraw_loginTomorrow");
}

TEST_F(WithDraw, AHeldGateStaysOpenUntilItIsClosed) {
    Rich();
    W().SetTime = 60;
    world.clock().SetLocal(At(2026, 3, 10, 10));  // day 69
    // The third argument keeps a true answer from using up the day, so a payout can be tried
    // again. The caller then has to call CloseDailyGate once it succeeds, or the gate stays open.
    EXPECT_TRUE(W().isCanWithDraw(1, 1, true));
    EXPECT_EQ(W().SetTime, 60);
    EXPECT_TRUE(W().isCanWithDraw(1, 1, true));  // a failed payout did not use up the day
    W().CloseDailyGate();
    EXPECT_EQ(W().SetTime, 69);
    EXPECT_FALSE(W().isCanWithDraw(1, 1, true));
    EXPECT_EQ(LastTip(), "withdraw_loginTomorrow");
}

TEST_F(WithDraw, IngotTiersIgnoreCashTiersLevelsAndTheGate) {
    Rich();
    Player().GameLevel = 1;
    EXPECT_TRUE(W().isCanYuanbaoWithDraw(11, 1));
    // A second yes on the same day, and on the registration day, shows that the gate plays no part
    // for ingots.
    EXPECT_TRUE(W().isCanYuanbaoWithDraw(11, 1));
    EXPECT_FALSE(W().isCanYuanbaoWithDraw(12, 1));
    EXPECT_EQ(LastTip(), "withDraw_tips3");
    W().AddWithDraw(11);
    W().AddWithDraw(11);
    EXPECT_FALSE(W().isCanYuanbaoWithDraw(11, 3));
    EXPECT_EQ(LastTip(), "withdraw_CountNotEnough");
    // Missing ingots and missing coins give the same tip, so they are tested one at a time: 9999
    // ingots with plenty of coins, then 10000 ingots with 3 of the 4 coins.
    Player().Yuanbao = 9999;  // tier 12 is 1 yuan
    EXPECT_FALSE(W().isCanYuanbaoWithDraw(12, 1));
    EXPECT_EQ(LastTip(), "withdraw_adCoinNotEnough");
    Player().Yuanbao = 10000;
    Player().AdCoin = 3;
    EXPECT_FALSE(W().isCanYuanbaoWithDraw(12, 1));
    EXPECT_EQ(LastTip(), "withdraw_adCoinNotEnough");
    Player().AdCoin = 4;
    EXPECT_TRUE(W().isCanYuanbaoWithDraw(12, 1));
}

// The rules asked as a question: the same answer as the rules, and nothing shown,
// saved or armed. Cases: order, funds, coins, level, the limit, ingot tiers.
TEST_F(WithDraw, TheRefusalQuestionAgreesWithTheRulesAndChangesNothing) {
    // Each setUp starts from a rich player without withdrawals. An empty refusal means allowed,
    // while kSilentRefusal marks a tier that is refused without a tip.
    struct Case {
        const char* name;
        std::function<void(game::PlayerData&)> setUp;
        int id, count;
        const char* refusal;
    };
    const std::vector<Case> cases = {
        {"allowed", [](game::PlayerData&) {}, 1, 1, ""},
        {"order", [](game::PlayerData&) {}, 2, 1, "withDraw_tips3"},
        {"funds", [](game::PlayerData& p) { p.Money = 2999; }, 1, 1, "not_sufficient_funds"},
        {"coins",
         [](game::PlayerData& p) {
             // Without this the order rule would refuse tier 2 before its coins mattered.
             p.WithDrawData.AddWithDraw(1);
             p.AdCoin = 4;
         },
         2, 1, "withdraw_adCoinNotEnough"},
        {"level",
         [](game::PlayerData& p) {
             p.WithDrawData.AddWithDraw(1);
             p.GameLevel = 4;
         },
         2, 1, "withdraw_levelNotEnough"},
        {"limit", [](game::PlayerData& p) { p.WithDrawData.AddWithDraw(1); }, 1, 2,
         "withdraw_CountNotEnough"},
        {"disabled", [](game::PlayerData&) {}, 4, 1, game::WithDrawData::kSilentRefusal},
        {"ingots", [](game::PlayerData&) {}, 11, 1, ""},
        {"ingot order", [](game::PlayerData&) {}, 12, 1, "withDraw_tips3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data();
        W().WithDrawList.clear();
        Rich();
        c.setUp(Player());
        W().SetTime = 1;  // armed on the registration day: a cash withdrawal still waits
        std::string stored = Stored();
        tips.clear();
        bool cash = c.id <= 10;
        std::string refusal =
            cash ? W().CashRefusal(c.id, c.count) : W().YuanbaoRefusal(c.id, c.count);
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_TRUE(tips.empty());
        EXPECT_EQ(W().SetTime, 1);
        EXPECT_EQ(Stored(), stored);
        EXPECT_FALSE(W().DailyGateOpen());
        // The rules themselves: the same refusal as their tip, or past every rule to the gate.
        if (cash)
            W().isCanWithDraw(c.id, c.count);
        else
            W().isCanYuanbaoWithDraw(c.id, c.count);
        // A silent refusal shows no tip, and an allowed cash withdrawal goes on to the shut gate
        // and gets its tip. Otherwise the tip equals the refusal, which is empty for an allowed
        // ingot tier.
        std::string expectTip = refusal == game::WithDrawData::kSilentRefusal ? ""
                                : refusal.empty() && cash ? kRegistrationDay
                                                          : refusal;
        EXPECT_EQ(LastTip(), expectTip);
    }
    // Moved only after the loop, whose expected tips need the registration day.
    world.clock().SetLocal(At(2026, 1, 5, 10));
    W().SetTime = 3;
    EXPECT_TRUE(W().DailyGateOpen());
}

TEST_F(WithDraw, AnUnknownTierIsRefused) {
    Rich();
    EXPECT_FALSE(W().isCanWithDraw(77, 1));
    EXPECT_FALSE(W().isCanYuanbaoWithDraw(77, 1));
    EXPECT_TRUE(world.log().ContainsError("no tier 77"));
}

TEST_F(WithDraw, HistoryKeepsTheNewestFifty) {
    // The amounts serve as serial numbers, with -1 the oldest. 53 entries are three too many, so
    // -1 to -3 are dropped and -4 comes first.
    for (int i = 1; i <= 53; ++i)
        W().WithDrawRecordList.emplace_back("t", -static_cast<float>(i), 10);
    W().CheckDate();
    ASSERT_EQ(W().WithDrawRecordList.size(), 50u);
    EXPECT_EQ(W().WithDrawRecordList.front().Rmb, -4.0f);
    EXPECT_EQ(W().WithDrawRecordList.back().Rmb, -53.0f);
}

TEST_F(WithDraw, DailyBenefitProgress) {
    game::WithDrawVideoData v;
    v.Progress = 0.7f;
    v.AddProgress(0.5f);
    EXPECT_FLOAT_EQ(v.Progress, 0.99f);  // no views left: stops short of 1
    v.Progress = 0.7f;
    v.LeaveCount = 2;
    v.AddProgress(0.5f);
    EXPECT_FLOAT_EQ(v.Progress, 1.2f);
    // A finished row ignores further progress, although LeaveCount is still 2.
    v.Finished = true;
    v.AddProgress(0.5f);
    EXPECT_FLOAT_EQ(v.Progress, 1.2f);

    game::WithDrawVideoConfig row;
    row.randomRatioMin = 0.1f;
    row.randomRatioMax = 0.2f;
    // The draw is random, so many values are checked; both ends of the range are allowed.
    for (int i = 0; i < 100; ++i) {
        float r = row.RandomResult();
        EXPECT_GE(r, 0.1f);
        EXPECT_LE(r, 0.2f);
    }
}

}  // namespace
}  // namespace datatest
