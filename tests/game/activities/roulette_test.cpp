/*
 * Plays the prize wheel from the press on the spin button to the popup that hands over the reward,
 * and checks how spins are counted within a period. WheelRows writes a table in which one segment
 * holds all the weight, so the draw is certain; the test installs it, opens the panel, presses the
 * button and runs the world until the view is back in the Stop state. Tests that need more than
 * the usual five spins first raise the limit and empty the list of spins that cost a video. The
 * count lives in the player record and depends on the local time, so the tests about periods set
 * the world's clock first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/io/prefs.h"
#include "game/activities/roulette/roulette_view.h"
#include "game/cash/get_money_view.h"
#include "game/foundation/game_time.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/tables/task_tbl.h"
#include "game/rewards/ad_reward_view.h"
#include "game/rewards/get_item_view.h"
#include "game/rewards/reward_view.h"
#include "tests/game/activities/activities_fixture.h"

using namespace game;

namespace {

// Eight segments; only `drawn` can be drawn. Every segment grants nothing
// (type 9) unless the test gives the drawn one a type.
std::string WheelRows(int drawn, int type = 9, int count = 5, int ad = 0) {
    // Type, weight and ad flag are special to the drawn segment, while the count goes into every
    // row. WheelRows(2, 4, 7) gives segment 2 weight 1, type 4 and count 7; the other seven have
    // weight 0 and type 9.
    std::string rows = "[";
    for (int i = 0; i < 8; ++i) {
        if (i) rows += ",";
        bool it = i == drawn;
        rows += "{\"index\":" + std::to_string(i) + ",\"rewardType\":" +
                std::to_string(it ? type : 9) + ",\"count\":" + std::to_string(count) +
                ",\"rewardName\":\"S" + std::to_string(i) + "\",\"icon\":\"ui_icon_jb\",\"weight\":" +
                (it ? "1" : "0") + ",\"ad\":" + std::to_string(it ? ad : 0) + "}";
    }
    return rows + "]";
}

class RouletteTest : public activitiestest::ActivitiesFixture {
protected:
    // Hides the base fixture's Open template and, unlike it, runs no time after showing the panel,
    // so a test sees the wheel as it is at the moment of opening.
    RouletteView* Open() {
        ui()->ShowUI("ui_roulette");
        return Current<RouletteView>();
    }
    // Presses the spin button and lets the wheel come to rest.
    bool Spin(RouletteView* view) {
        // False means the button could not be pressed or the wheel did not rest within ten
        // seconds. A press that leads to a video first also gives true, because the state is still
        // Stop then.
        if (!world.Click("ui_roulette/Window/Go")) return false;
        return world.RunUntil([&] { return view->state() == RouletteView::State::Stop; }, 10.f);
    }
    // The raw angle with its full turns, not reduced to 360.
    static float Angle(RouletteView* view) { return view->Table->transform().localEulerAngles.z; }
    RouletteData& Data() { return Player().RouletteData; }
};

}  // namespace

TEST_F(RouletteTest, EverySegmentComesToRestUnderThePointer) {
    // Eight spins follow, more than the five of a period, and none of them may wait for a video.
    SetConfig("RouletteCount", "100");
    SetConfig("RouletteAdCountList", "");
    for (int k = 0; k < 8; ++k) {
        SetTable("Roulette", WheelRows(k));
        RouletteView* view = Open();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(Angle(view), 0.f) << "each opening starts at rest at 0";
        float highest = 0;
        ASSERT_TRUE(world.Click("ui_roulette/Window/Go"));
        EXPECT_EQ(view->state(), RouletteView::State::Start);
        // The condition also samples the angle while the wheel turns, so a swing past the segment
        // and back would show up in the highest value even though the end is right.
        ASSERT_TRUE(world.RunUntil(
            [&] {
                highest = std::max(highest, Angle(view));
                return view->state() == RouletteView::State::Stop;
            },
            10.f));
        EXPECT_EQ(view->DrawnIndex(), k);
        // Five turns are 1800 and each of the eight segments spans 45 degrees, so segment 3 rests
        // at 1935. These are whole numbers that a float holds exactly, which is why equality is
        // fair here.
        EXPECT_EQ(Angle(view), 1800.f + 45.f * k) << "five turns and the segment's angle, exactly";
        EXPECT_LE(highest, 1800.f + 45.f * k) << "never past the segment";
        // The drawn segment is straight above the wheel's centre, under the pointer.
        glm::vec3 centre = view->Table->transform().position();
        // The angle alone would not reveal a wheel that turns the wrong way for its layout, so the
        // item's place in the world is compared as well.
        glm::vec3 item = view->Items[static_cast<size_t>(k)]->transform().position();
        EXPECT_NEAR(item.x, centre.x, 0.01f) << k;
        EXPECT_GT(item.y, centre.y) << k;
        // The next round needs a new opening, which puts the wheel back to 0.
        ui()->ReturnHome();
    }
}

TEST_F(RouletteTest, SpinsInARowLandOnEachDrawnSegment) {
    SetConfig("RouletteCount", "100");
    SetConfig("RouletteAdCountList", "");
    RouletteView* view = Open();
    // Covers a later segment, an earlier one and the same one twice in a row.
    for (int k : {5, 2, 2, 7, 0, 3}) {
        // The panel stays open while the table is replaced, so each spin has to draw from the rows
        // of that moment.
        SetTable("Roulette", WheelRows(k));
        float start = std::fmod(Angle(view), 360.f);
        ASSERT_TRUE(Spin(view));
        // The resting angle does not depend on the last one: after segment 5 at 2025, segment 2
        // rests at 1890 and not five turns further on.
        EXPECT_EQ(Angle(view), 1800.f + 45.f * k);
        EXPECT_EQ(std::fmod(Angle(view), 360.f), 45.f * k) << "from " << start;
        EXPECT_FALSE(Shown(view->BigMask)) << "the mask goes with the reward";
    }
}

TEST_F(RouletteTest, InputStaysBlockedUntilTheWheelHasLandedAndItsPopupIsOpen) {
    SetConfig("RouletteCount", "100");
    SetConfig("RouletteAdCountList", "");
    // The last segment: the longest spin, past three seconds.
    SetTable("Roulette", WheelRows(7, 1, 10));
    RouletteView* view = Open();
    ASSERT_TRUE(world.Click("ui_roulette/Window/Go"));
    world.RunSeconds(3.1f);
    ASSERT_NE(view->state(), RouletteView::State::Stop) << "still turning";
    EXPECT_TRUE(Shown(view->BigMask));
    // The result of the click is not checked, since the mask may swallow it; what counts is that
    // the panel stays.
    world.Click("ui_roulette/Window/CloseBtn");
    EXPECT_EQ(CurrentPanel(), "ui_roulette") << "a press while it turns closes nothing";
    ASSERT_TRUE(world.RunUntil([&] { return view->state() == RouletteView::State::Stop; }, 10.f));
    // No time is run after the wheel stops, so the popup must open and the mask must go in the
    // same step.
    EXPECT_EQ(CurrentPanel(), "ui_getitem") << "the spin's reward is offered";
    EXPECT_FALSE(Shown(view->BigMask));
}

TEST_F(RouletteTest, ARowNamingNoSegmentIsSkippedWithALogLine) {
    SetConfig("RouletteCount", "100");
    SetConfig("RouletteAdCountList", "");
    // A bad download: the heaviest row names segment 8 of an eight-segment wheel.
    std::string rows = WheelRows(2);
    // Takes off the closing bracket so that a ninth row can be added.
    rows.pop_back();
    rows += ",{\"index\":8,\"rewardType\":9,\"count\":1,\"rewardName\":\"X\",\"icon\":"
            "\"ui_icon_jb\",\"weight\":1000,\"ad\":0}]";
    SetTable("Roulette", rows);
    RouletteView* view = Open();
    // If the bad row were kept, it would win 1000 draws out of 1001; three spins on segment 2 by
    // luck are practically impossible.
    for (int spin = 0; spin < 3; ++spin) {
        ASSERT_TRUE(Spin(view));
        EXPECT_EQ(view->DrawnIndex(), 2);
        EXPECT_FALSE(Shown(view->BigMask));
    }
    EXPECT_TRUE(world.log().ContainsError("prize wheel: row with index 8 skipped"));
}

TEST_F(RouletteTest, PeriodsBeginAtMidnightNoonAndSixAndResetTheCount) {
    // Each case gives the time of the last spins, the time now, and whether a new period has
    // begun. From 19:00 to 18:30 the next day both times fall under the hour mark 18, so the date
    // has to be compared too.
    const struct {
        int lastDay, lastHour, lastMinute;
        int nowDay, nowHour, nowMinute;
        bool reset;
    } cases[] = {
        {1, 11, 59, 1, 12, 0, true},    // morning -> noon
        {1, 12, 30, 1, 17, 59, false},  // still the noon period
        {1, 17, 0, 1, 18, 0, true},     // noon -> evening
        {1, 19, 0, 2, 18, 30, true},    // the next day's evening: a period of another day
        {1, 19, 0, 1, 23, 0, false},    // later the same evening
        {1, 19, 0, 2, 9, 0, true},      // the next morning
        {1, 23, 59, 2, 0, 0, true},     // midnight
    };
    for (const auto& c : cases) {
        // Each case on a clock of its own: the game's time never goes back.
        engine::PlayerPrefs::DeleteKey(game::GameTime::kSeenKey);
        // The clock comes first, because fresh data takes its period from the current time.
        SetLocalTime(c.lastDay, c.lastHour, c.lastMinute);
        Data() = RouletteData();
        Data().TodayCount = 5;
        // Five used out of five, and asking within the same period does not reset anything.
        EXPECT_EQ(Data().LeaveCount(), 0);
        std::string before = engine::PlayerPrefs::GetString("Player_tovk");
        SetLocalTime(c.nowDay, c.nowHour, c.nowMinute);
        // Asking for the spins left is what performs the reset; nothing else is called between the
        // change of the clock and the check.
        int left = Data().LeaveCount();
        EXPECT_EQ(left, c.reset ? 5 : 0) << c.nowDay << " " << c.nowHour << ":" << c.nowMinute;
        // The mark is the hour at which the period began: 17:59 gives 12, 9:00 gives 0.
        EXPECT_EQ(Data().LastResetHour, c.nowHour >= 18 ? 18 : c.nowHour >= 12 ? 12 : 0);
        if (c.reset) {
            world.Step(3);  // the store writes in the background
            EXPECT_NE(engine::PlayerPrefs::GetString("Player_tovk"), before) << "saved on reset";
        }
    }
}

TEST_F(RouletteTest, NoSpinLeftGreysTheButtonAndAPressSpendsNothing) {
    SetConfig("RouletteCount", "3");
    Data().TodayCount = 4;  // the setting was lowered below the spins used
    RouletteView* view = Open();
    // 3 - 4 is shown as it is and not raised to 0, so code that tests for spins left must treat
    // negative numbers like zero.
    EXPECT_EQ(view->LeaveCount->text, "-1");
    EXPECT_FALSE(view->Go->interactable);
    // Called directly, because the greyed button would not pass a press on; the method has to
    // refuse by itself.
    view->OnGo();
    EXPECT_EQ(Data().TodayCount, 4);
    EXPECT_EQ(view->state(), RouletteView::State::Stop);
    EXPECT_EQ(world.Find("TipsView/TipsText")->GetComponent<engine::Text>()->text,
              LocalizationManager::Instance()->GetString("roulette_nocount"));
    EXPECT_FALSE(Shown(hub->RouletteRed));
    // The hub's red mark follows the record within a fraction of a second without being told.
    Data().TodayCount = 0;
    world.RunSeconds(0.2f);
    EXPECT_TRUE(Shown(hub->RouletteRed));
}

TEST_F(RouletteTest, TheFourthSpinOfAPeriodWaitsForACompletedVideo) {
    SetLocalTime(1, 13);
    Data() = RouletteData();
    EXPECT_EQ(Data().LastResetHour, 12);
    EXPECT_EQ(Data().LeaveCount(), 5);
    SetTable("Roulette", WheelRows(1));
    // Three spins used, so the next is the fourth, the one that costs a video here.
    Data().TodayCount = 3;
    RouletteView* view = Open();
    EXPECT_TRUE(Shown(view->AdObj));
    // The label moves to 18 to make room for the video sign and back to 3 when the sign is hidden.
    EXPECT_EQ(view->GoText->transform().localPosition.x, 18.f);

    host->SetNextVideoOutcome(hosts::VideoOutcome::Cancel);
    ASSERT_TRUE(world.Click("ui_roulette/Window/Go"));
    WatchVideo();
    EXPECT_EQ(Data().TodayCount, 3) << "a video not watched to the end uses nothing";
    EXPECT_EQ(view->state(), RouletteView::State::Stop);

    // Spin returns at once here, as the wheel stands still until the video is over; the turn
    // itself is awaited further down.
    ASSERT_TRUE(Spin(view));
    WatchVideo();
    // The spin is counted only after the video has been watched to the end.
    ASSERT_TRUE(world.RunUntil([&] { return Data().TodayCount == 4; }, 5.f));
    EXPECT_EQ(LastPlacement(), static_cast<int>(AdType::Roulette));
    ASSERT_TRUE(world.RunUntil([&] { return view->state() == RouletteView::State::Stop; }, 10.f));
    EXPECT_FALSE(Shown(view->AdObj)) << "the fifth spin is free";
    EXPECT_EQ(view->GoText->transform().localPosition.x, 3.f);
}

TEST_F(RouletteTest, EachSegmentKindHandsItsRewardToThePopups) {
    const struct {
        int type, ad;
        const char* panel;
    } cases[] = {
        {1, 0, "ui_getitem"},  {1, 1, "ui_getitem"}, {2, 0, "ui_getmoney"},
        {3, 1, "ui_getitem"},  {4, 0, "ui_reward"},  {4, 1, "ui_adreward"},
        {9, 0, "ui_roulette"},
    };
    SetConfig("RouletteCount", "100");
    SetConfig("RouletteAdCountList", "");
    // The first task that counts spins ("spin the wheel 3 times").
    std::string spins;
    // The loop runs through the whole table, but the check for an empty id keeps the first match.
    for (const TaskConfig& row : TableManager::GetTable<TaskTbl>()->list)
        if (spins.empty() && row.taskType == static_cast<int>(ETaskType::Roulette)) spins = row.taskId;
    ASSERT_FALSE(spins.empty());
    for (const auto& c : cases) {
        SetTable("Roulette", WheelRows(6, c.type, 7, c.ad));
        // Read anew for each case, since the rewards of earlier cases stay with the player.
        int gold = Player().Gold, exp = Player().Exp, level = Player().PlayerLevel;
        Player().TaskData.GetTask(spins).Count = 0;
        RouletteView* view = Open();
        ASSERT_TRUE(Spin(view));
        EXPECT_EQ(CurrentPanel(), c.panel) << c.type << "/" << c.ad;
        EXPECT_EQ(Player().TaskData.GetTask(spins).Count, 1) << "the task counts every spin";
        // Gaining a level changes the experience as well, so a change in either number counts.
        EXPECT_TRUE(Player().Exp != exp || Player().PlayerLevel != level) << "experience for every spin";
        // Null unless this popup is the one on top, so the checks inside apply to types 1 and 3
        // only.
        if (auto* item = Current<GetItemView>()) {
            EXPECT_EQ(item->RewardType(), c.type == 1 ? ERewardType::Energy : ERewardType::Box);
            EXPECT_EQ(Shown(item->AdGetBtn), c.ad == 1);
        }
        if (c.type == 4 && c.ad == 0) {
            // Without a video the gold is already in the record when the popup appears; the popup
            // only reports it.
            EXPECT_EQ(Player().Gold, gold + 7) << "a gold segment grants gold";
            EXPECT_EQ(Current<RewardView>()->Type(), ERewardType::Gold);
        }
        if (c.type == 4 && c.ad == 1) {
            EXPECT_EQ(Player().Gold, gold) << "not before the video";
        }
        ui()->ReturnHome();
    }
}

TEST_F(RouletteTest, AnEnergySegmentGrantsOnTheClaim) {
    SetTable("Roulette", WheelRows(0, 1, 12, 0));
    RouletteView* view = Open();
    ASSERT_TRUE(Spin(view));
    // Read after the wheel has stopped, so the 12 below can come only from pressing the claim
    // button.
    int energy = Player().Energy;
    PastFeedAdDelay();
    ASSERT_TRUE(world.Click("ui_getitem/Window/GetBtn"));
    EXPECT_EQ(Player().Energy, energy + 12);
    EXPECT_EQ(CurrentPanel(), "ui_reward");
}

TEST_F(RouletteTest, ASpinLeftByClosingThePanelStaysUsedAndGrantsNothing) {
    SetTable("Roulette", WheelRows(3, 4, 9, 0));
    int gold = Player().Gold;
    RouletteView* view = Open();
    // The spin is used up by this press, not by the landing.
    ASSERT_TRUE(world.Click("ui_roulette/Window/Go"));
    world.RunSeconds(0.5f);
    ui()->CloseUI();
    // Long enough for the turn to have finished, so a reward still pending from the closed panel
    // would have arrived by now; it would have been 9 gold.
    world.RunSeconds(5.f);
    EXPECT_EQ(Data().TodayCount, 1);
    EXPECT_EQ(Player().Gold, gold);
    // The view from before is checked again after reopening: it must have dropped the broken-off
    // turn and show one spin fewer than five.
    Open();
    EXPECT_EQ(view->state(), RouletteView::State::Stop);
    EXPECT_EQ(Angle(view), 0.f);
    EXPECT_EQ(view->LeaveCount->text, "4");
}
