// The sign-in panel: the seven-day cycle, the sign bookkeeping, a clock set
// back, the online steps and the bar's fill, and the hub's red point.
#include "game/activities/sign/sign_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/activities/sign/online_process_item.h"
#include "game/activities/sign/sign_day_item.h"
#include "game/cash/get_money_view.h"
#include "game/foundation/localization_manager.h"
#include "game/rewards/get_item_view.h"
#include "game/rewards/reward_view.h"
#include "game/ui/tips_view.h"
#include "tests/game/hub/hub_fixture.h"

using namespace game;

namespace {

// Moves the game clock between days of one month, signs in through the panel and its reward popup,
// and compares the player's sign record, money and energy before and after. Pressing the sign
// button only opens a popup; the day is recorded and the reward paid when that popup is claimed
// or, in audit mode, closed. Online steps follow the same path but depend on accumulated online
// time instead of the date. Most tests share a fixture that starts the cycle on the first of the
// month, so a date doubles as a day of the cycle.
engine::DateTime Day(int n) {  // day n of January 2026, mid-morning
    return engine::DateTime::FromParts(2026, 1, n, 10, 0, 0);
}

class SignViewTest : public hubtest::HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        // Energy rewards 1..7, so each day's reward tells which row paid.
        TableManager::RefreshTbl("Sign", R"([
            {"day":1,"rewardType":2,"rewardCount":1},{"day":2,"rewardType":2,"rewardCount":2},
            {"day":3,"rewardType":2,"rewardCount":3},{"day":4,"rewardType":2,"rewardCount":4},
            {"day":5,"rewardType":2,"rewardCount":5},{"day":6,"rewardType":2,"rewardCount":6},
            {"day":7,"rewardType":1,"rewardCount":700}])");
        // The steps mix the kinds of reward: type 1 is cash at 10 and 120 minutes, type 2 energy
        // at 30 and type 3 boxes at 60. That lets one test compare a step that pays with steps
        // that do not.
        TableManager::RefreshTbl("SignOnlineReward", R"([
            {"min":10,"rewardType":1,"rewardCount":100},{"min":30,"rewardType":2,"rewardCount":5},
            {"min":60,"rewardType":3,"rewardCount":1},{"min":120,"rewardType":1,"rewardCount":400}])");
        ui()->ReturnHome();
        // The cycle starts on the first, so Day(n) is cycle day n for n from 1 to 7. The list of
        // signed days and the last sign time are separate fields, and both must be emptied for a
        // player who has never signed.
        Sign().StartTime = "2026-01-01";
        Sign().SignTimeList.clear();
        Sign().LastSignTime.clear();
        Sign().OnlineTime = 0;
        Sign().OnlineRewardGet.clear();
    }
    static SignData& Sign() { return Player().SignData; }
    SignView* Open() {
        ui()->ReturnHome();
        ui()->ShowUI("ui_sign");
        return Current<SignView>();
    }
    // Signs today through the panel and the item popup; the energy it paid.
    int SignToday() {
        // Energy is read before the click so that the difference is the reward alone. The result
        // is 0 when no item popup appears, as on a day already signed or on day 7, which pays cash
        // through another popup.
        int energy = Player().Energy;
        SignView* view = Open();
        view->ClickSign();
        auto* popup = Current<GetItemView>();
        if (!popup) return 0;
        popup->ClickGet();
        return Player().Energy - energy;
    }
    static std::string TipText() { return TipsView::Instance()->TipsText->text; }
    static std::string Text(const std::string& key) {
        return LocalizationManager::Instance()->GetString(key);
    }
};

TEST_F(SignViewTest, TheRewardFollowsTheCalendarDayAndMissedDaysAreLost) {
    world.clock().SetLocal(Day(1));
    EXPECT_EQ(SignToday(), 1);
    world.clock().SetLocal(Day(2));
    EXPECT_EQ(SignToday(), 2);
    // The third is skipped. The reward of 4 shows that the row is picked by date; counting the
    // sign-ins made so far would have given 3.
    world.clock().SetLocal(Day(4));
    EXPECT_EQ(SignToday(), 4);
    EXPECT_EQ(Sign().SignTimeList,
              (std::vector<std::string>{"2026-01-01", "2026-01-02", "2026-01-04"}));

    SignView* view = Open();
    // List indexes count from zero, so 2 is the missed third day and 3 is today.
    SignDayItem* missed = view->SignDayItemList[2];
    EXPECT_FALSE(Shown(missed->Gou));
    EXPECT_TRUE(Shown(missed->Bg)) << "a missed day looks like a future day";
    EXPECT_FALSE(Shown(missed->SelectBg));
    EXPECT_FALSE(missed->Bg->gray);
    SignDayItem* today = view->SignDayItemList[3];
    EXPECT_TRUE(Shown(today->Gou));
    EXPECT_TRUE(today->Bg->gray);
    EXPECT_EQ(view->SignDayItemList[6]->DayNum->text, "七");
    EXPECT_FALSE(view->SignButton->interactable);
}

TEST_F(SignViewTest, SeventhDayAfterTheStartBeginsANewCycle) {
    world.clock().SetLocal(Day(1));
    SignToday();
    // Seven days after the start, one past the last day of the cycle. The start moves to this
    // date, the list empties and the reward is that of day 1 again.
    world.clock().SetLocal(Day(8));
    SignView* view = Open();
    EXPECT_EQ(Sign().StartTime, "2026-01-08");
    EXPECT_TRUE(Sign().SignTimeList.empty());
    EXPECT_EQ(Sign().GetCurDayNum(), 1);
    EXPECT_TRUE(Shown(view->SignDayItemList[0]->SelectBg));
    EXPECT_EQ(SignToday(), 1);
}

TEST_F(SignViewTest, OneSignInADayWhicheverWayTheRewardWasTaken) {
    world.clock().SetLocal(Day(7));  // day 7 pays cash
    SignView* view = Open();
    int64_t money = Player().Money;
    view->ClickSign();
    ASSERT_NE(Current<GetMoneyView>(), nullptr);
    Current<GetMoneyView>()->ClickClose();
    EXPECT_FALSE(Sign().Signed()) << "closing the popup unclaimed signs nothing";

    view = Open();
    view->ClickSign();
    ASSERT_NE(Current<GetMoneyView>(), nullptr);
    Current<GetMoneyView>()->ClickGet();
    EXPECT_TRUE(Sign().Signed());
    EXPECT_EQ(Player().Money, money + 700);
    // Read after the first claim, so the comparison at the end shows that the late second action
    // adds nothing to the seven-day sign goal.
    int goals = Player().SevenGoalDatas.GetTaskProgress(SevenGoalType::Sign, 3);

    view = Open();
    view->ClickSign();
    EXPECT_EQ(TipText(), Text("sign_haveSignToday"));
    EXPECT_EQ(CurrentPanel(), "ui_sign") << "no second popup";
    // Calls the claim step directly, without a popup in between. It has to check for an earlier
    // sign-in by itself, because the check in ClickSign() is bypassed here.
    view->ClickSignBack();  // a late second claim action
    EXPECT_EQ(Sign().SignTimeList.size(), 1u);
    EXPECT_EQ(Player().SevenGoalDatas.GetTaskProgress(SevenGoalType::Sign, 3), goals);
}

// The game's time does not go back with the clock: a clock set before the
// cycle's start neither restarts the cycle nor signs a day twice, and the next
// real day is the cycle's second.
TEST_F(SignViewTest, AClockSetBackSignsNoDayTwice) {
    // The cycle starts on the third so that the clock can be set to a date before it.
    Sign().StartTime = "2026-01-03";
    world.clock().SetLocal(Day(3));
    EXPECT_EQ(SignToday(), 1);
    world.clock().SetLocal(Day(2));
    SignView* view = Open();
    EXPECT_EQ(Sign().StartTime, "2026-01-03") << "the cycle stays";
    // The clock now reads one day before the start, yet the cycle day remains 1 and does not drop
    // to 0.
    EXPECT_EQ(Sign().GetCurDayNum(), 1);
    EXPECT_FALSE(view->SignButton->interactable);
    view->ClickSign();
    EXPECT_EQ(TipText(), Text("sign_haveSignToday"));
    world.clock().SetLocal(Day(3));
    Open()->ClickSign();
    EXPECT_EQ(CurrentPanel(), "ui_sign") << "the day signed before stays signed";
    world.clock().SetLocal(Day(4));
    EXPECT_EQ(SignToday(), 2) << "day 2 of the cycle begun on the 3rd";

    // Back to a day before, which was signed or not: nothing more to sign.
    world.clock().SetLocal(Day(1));
    Open()->ClickSign();
    EXPECT_EQ(CurrentPanel(), "ui_sign");
    // The two entries are the third and the fourth; none of the visits with the clock set back
    // added one.
    EXPECT_EQ(Sign().SignTimeList.size(), 2u);
}

// Needs no fixture, because the fill is computed from the minutes and the steps alone. For 45
// minutes, the steps at 10 and 30 are passed, giving 0.5. The way from 30 to 60 is half done,
// which adds half of a quarter, so the fill is 0.625. Beyond the last step it stays at 1.
TEST(OnlineFill, QuarterPerStepAndTheWayToTheNextInProportion) {
    const std::vector<int> steps{10, 30, 60, 120};
    const struct {
        long minutes;
        float fill;
    } cases[] = {{0, 0.f},     {5, 0.125f}, {10, 0.25f}, {45, 0.625f},
                 {90, 0.875f}, {120, 1.f},  {500, 1.f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(OnlineProcessItem::FillAmount(c.minutes, steps), c.fill) << c.minutes;
}

TEST_F(SignViewTest, OnlineStepsPayCashOnceAndNeverEnergyOrBoxes) {
    SignView* view = Open();
    view->ClickOnline();
    EXPECT_EQ(TipText(), Text("online_timeNotEnough"));
    EXPECT_FALSE(view->OnlineButton->interactable);

    // Online time is kept in seconds, while the steps and OnlineMinute() are in minutes.
    Sign().OnlineTime = 45 * 60;
    view = Open();
    EXPECT_FLOAT_EQ(view->Online()->OnlineProcess->fillAmount, 0.625f);
    EXPECT_TRUE(view->OnlineButton->interactable);
    int64_t money = Player().Money;
    // At 45 minutes the steps at 10 and 30 are both reached, but only the first pays cash, so this
    // click claims its 100.
    view->ClickOnline();
    ASSERT_NE(Current<GetMoneyView>(), nullptr);
    Current<GetMoneyView>()->ClickGet();
    EXPECT_EQ(Player().Money, money + 100);
    // A claimed step is recorded by its minutes, 10, and not by its index in the list.
    EXPECT_EQ(Sign().OnlineRewardGet, std::vector<int>{10});
    EXPECT_EQ(Sign().OnlineMinute(), 45) << "claiming does not restart the count";

    view = Open();
    EXPECT_TRUE(Shown(view->Online()->Items[0]->Gou));
    view->ClickOnlineButton(0);
    EXPECT_EQ(CurrentPanel(), "ui_sign") << "a claimed step pays once";
    view->ClickOnlineButton(1);  // 30 minutes reached, but energy
    EXPECT_EQ(CurrentPanel(), "ui_sign");
    // Puts the 60 minute step within reach, so that its reward of boxes, not the time, is what
    // keeps it from paying.
    Sign().OnlineTime = 90 * 60;
    view->ClickOnlineButton(2);  // boxes
    EXPECT_EQ(CurrentPanel(), "ui_sign");
    view->ClickOnlineButton(3);  // 120 minutes not reached
    EXPECT_EQ(CurrentPanel(), "ui_sign");
    EXPECT_EQ(Sign().OnlineRewardGet, std::vector<int>{10});
}

TEST_F(SignViewTest, HubRedPointWhileASignInOrAStepCanBeClaimed) {
    world.clock().SetLocal(Day(1));
    // The hub refreshes its red point as the world runs, so some time must pass before it is read.
    world.RunSeconds(0.2f);
    EXPECT_TRUE(Shown(hub->SignRed));
    SignToday();
    ui()->ReturnHome();
    world.Step();
    EXPECT_FALSE(Shown(hub->SignRed));
    // Exactly the ten minutes of the first step, so reaching a step counts without passing it.
    // Today is already signed, which leaves this step as the only reason for the red point.
    Sign().OnlineTime = 10 * 60;
    world.Step();
    EXPECT_TRUE(Shown(hub->SignRed));
}

TEST_F(SignViewTest, EveryOnlineStepLiesInsideTheWindowsRim) {
    SignView* view = Open();
    ASSERT_NE(view, nullptr);
    world.RunSeconds(1.f);  // the pop has finished
    engine::GameObject* window = view->gameObject()->transform().Find("Window");
    ASSERT_NE(window, nullptr);
    engine::Transform::Rect w = window->transform().WorldRect();
    // The frame's rim takes about 40 of the window's 660 units on each side.
    float rim = (w.max.x - w.min.x) * 40.f / 660.f;
    for (int k = 1; k <= 4; ++k) {
        engine::GameObject* step =
            window->transform().Find("OnlineBtn" + std::to_string(k));
        ASSERT_NE(step, nullptr) << k;
        engine::Transform::Rect r = step->transform().WorldRect();
        EXPECT_GE(r.min.x, w.min.x + rim) << "step " << k;
        EXPECT_LE(r.max.x, w.max.x - rim) << "step " << k;
        // Each step from the second on is compared with its left neighbour, which checks both
        // their order and the gap. Edges that just touch are allowed.
        if (k > 1) {
            engine::Transform::Rect left =
                window->transform().Find("OnlineBtn" + std::to_string(k - 1))->transform().WorldRect();
            EXPECT_LE(left.max.x, r.min.x) << "steps " << k - 1 << " and " << k << " overlap";
        }
    }
}

}  // namespace

namespace {

// Derives from the hub fixture directly, so the tables and the cleared sign record of the other
// fixture do not apply. The test below sets up both itself.
class AuditSignViewTest : public hubtest::HubFixture {
protected:
    // Set in the constructor because SetUp() runs after it and needs the flag already in place.
    AuditSignViewTest() { startInAudit = true; }
};

TEST_F(AuditSignViewTest, ReviewMoneyIsCreditedWhenTheNoticeCloses) {
    TableManager::RefreshTbl("Sign", R"([{"day":1,"rewardType":4,"rewardCount":300}])");
    TableManager::RefreshTbl("SignOnlineReward", R"([{"min":5,"rewardType":4,"rewardCount":50}])");
    SignData& sign = Player().SignData;
    // Starting the cycle today makes this day 1, the only day the one-row table has.
    sign.StartTime = engine::Clock::Now().ToString("yyyy-MM-dd");
    sign.SignTimeList.clear();
    sign.LastSignTime.clear();
    // Six minutes, enough for the single online step at five.
    sign.OnlineTime = 6 * 60;
    ui()->ReturnHome();
    ui()->ShowUI("ui_sign");
    auto* view = Current<SignView>();
    ASSERT_NE(view, nullptr);
    int64_t money = Player().Money;
    view->ClickSign();
    ASSERT_NE(Current<RewardView>(), nullptr);
    EXPECT_FALSE(sign.Signed()) << "signed when the notice closes";
    // The notice is credited on closing, unlike the money popup outside audit mode, where closing
    // leaves the reward unclaimed.
    Current<RewardView>()->Close();
    EXPECT_TRUE(sign.Signed());
    EXPECT_EQ(Player().Money, money + 300);

    view->ClickOnline();
    ASSERT_NE(Current<RewardView>(), nullptr);
    Current<RewardView>()->Close();
    // The 300 of the sign-in plus the 50 of the online step, both measured from the balance before
    // the first click.
    EXPECT_EQ(Player().Money, money + 350);
    EXPECT_EQ(sign.OnlineRewardGet, std::vector<int>{5});
}

TEST_F(SignViewTest, CashRewardsReadAsYuanAndOthersAsTheirCount) {
    world.clock().SetLocal(Day(1));
    SignView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->SignDayItemList.size(), 7u);
    EXPECT_EQ(view->SignDayItemList[0]->DayReward->text, "1") << "energy";
    // At 10000 units to the yuan, 700 reads as 0.07 and the 100 of the first online step as 0.01.
    // Energy, type 2, is shown as its bare count.
    EXPECT_EQ(view->SignDayItemList[6]->DayReward->text, "0.07元") << "700 units of cash";
    ASSERT_NE(view->Online(), nullptr);
    ASSERT_EQ(view->Online()->Items.size(), 4u);
    EXPECT_EQ(view->Online()->Items[0]->Num->text, "0.01元");
    EXPECT_EQ(view->Online()->Items[1]->Num->text, "5");
}

}  // namespace
