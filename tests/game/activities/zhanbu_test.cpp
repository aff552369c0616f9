/*
 * Drives the panel opened as ui_zhanbu with simulated clicks and video outcomes, then checks its
 * texts, what it shows and what the player's balances became. A test sets balances, settings or
 * tables first, opens the panel, presses the ring button and, outside audit mode, plays the video
 * through. The view then stays in Start until RunHighlight has stepped it to Stop, and only then
 * is the reward sheet looked at. Player data is shared with the panel, so balances are read again
 * just before an action whose effect is measured.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/activities/zhan_bu/zhanbu_view.h"
#include "tests/game/activities/activities_fixture.h"

using namespace game;

namespace {

class ZhanbuTest : public activitiestest::ActivitiesFixture {
protected:
    ZhanbuView* OpenPanel() { return Open<ZhanbuView>("ui_zhanbu"); }
    // Lets the highlight run out and the sheet open; the seconds it took.
    float RunHighlight(ZhanbuView* view) {
        float seconds = 0;
        // The 10 s cap ends the loop when the view never reaches Stop, so a stuck highlight shows
        // up as a failed time or sheet check instead of a hanging test.
        while (view->state() != ZhanbuView::State::Stop && seconds < 10.f) {
            EXPECT_TRUE(Shown(view->mask)) << "input blocked while the highlight runs";
            world.Step();
            seconds += testsupport::TestWorld::kFrame;
        }
        return seconds;
    }
    // A failed ASSERT leaves only this helper, so the calling test runs on after a click that
    // found no button.
    void ClickButton(const std::string& name) { ASSERT_TRUE(world.Click("ui_zhanbu/Window/" + name)); }
};

}  // namespace

TEST_F(ZhanbuTest, OneGoldAndAVideoTellOneFortune) {
    Player().Gold = 1;
    std::string spins = RouletteTask();
    ZhanbuView* view = OpenPanel();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Left->text, "1");
    EXPECT_FALSE(Shown(view->Cost));
    EXPECT_EQ(view->Desc->text, Text("zanbu_desc"));

    ClickButton("Ring/ZhanbuBtn");
    EXPECT_EQ(LastPlacement(), static_cast<int>(AdType::Roulette));
    EXPECT_EQ(Player().Gold, 1) << "paid only when the video pays";
    WatchVideo();
    ASSERT_EQ(view->state(), ZhanbuView::State::Start);
    EXPECT_EQ(Player().Gold, 0);
    EXPECT_EQ(view->Left->text, "0");
    EXPECT_EQ(Player().TaskData.GetTask(spins).Count, 1) << "a fortune counts as a wheel spin";
    float ran = RunHighlight(view);
    EXPECT_GE(ran + 0.2f, view->AnimTime());  // the video's tail frames ran some of it
    // AnimTime is held to at most 3.0 s below; the bound of 3.15 s adds slack for stepping in
    // whole frames.
    EXPECT_LE(ran, 3.1f + 0.05f);
    EXPECT_GE(view->AnimTime(), 2.2f);
    EXPECT_LE(view->AnimTime(), 3.0f);
    EXPECT_TRUE(Shown(view->GetPanel));
    // Comparing the two flags for inequality acts as an exclusive or: both shown and both hidden
    // fail alike.
    EXPECT_NE(Shown(view->Ji), Shown(view->Xiong)) << "one omen";
    EXPECT_FALSE(Shown(view->GetBtn)) << "the plain take waits 2 s";
    EXPECT_TRUE(Shown(view->CloseGetBtn));
    // Steps 0.1 s past the 2 s delay, so the check does not hang on the exact frame the button
    // appears.
    world.RunSeconds(2.1f);
    EXPECT_TRUE(Shown(view->GetBtn));
    ClickButton("GetPanel/Box/GetBtn");
    world.RunSeconds(0.6f);
    EXPECT_FALSE(Shown(view->GetPanel));

    Player().Gold = 0;  // the fortune may have paid some
    // The first fortune already used a video, so the refused press is measured against this count
    // and not against zero.
    int videos = VideoCalls();
    ClickButton("Ring/ZhanbuBtn");
    EXPECT_EQ(TipText(), Text("zanbu_goldNotEnough"));
    EXPECT_EQ(VideoCalls(), videos);
}

TEST_F(ZhanbuTest, AFortuneVideoNotWatchedToTheEndCostsNothing) {
    Player().Gold = 3;
    ZhanbuView* view = OpenPanel();
    host->SetNextVideoOutcome(hosts::VideoOutcome::Cancel);
    ClickButton("Ring/ZhanbuBtn");
    WatchVideo();
    EXPECT_EQ(Player().Gold, 3);
    // Stop is also the resting state, so this shows that the highlight never started.
    EXPECT_EQ(view->state(), ZhanbuView::State::Stop);
}

TEST_F(ZhanbuTest, InAuditModeAFortuneCostsMoneyAndNoVideo) {
    sdk()->SetInAudit(true);
    SetConfig("ZhanBuCostGold", "500");
    // One below the price of 500, which tests the boundary: the press must be refused and leave
    // all 499 in place.
    Player().Money = 499;
    ZhanbuView* view = OpenPanel();
    EXPECT_TRUE(Shown(view->Cost));
    EXPECT_FALSE(Shown(view->Left));
    EXPECT_NE(view->Cost->text.find("500"), std::string::npos);
    ClickButton("Ring/ZhanbuBtn");
    EXPECT_EQ(TipText(), Text("zanbu_ZuanSiNotEnough"));
    EXPECT_EQ(Player().Money, 499);
    EXPECT_EQ(view->state(), ZhanbuView::State::Stop);

    Player().Money = 700;
    int gold = Player().Gold;
    ClickButton("Ring/ZhanbuBtn");
    EXPECT_EQ(view->state(), ZhanbuView::State::Start);
    // 700 less the price of 500. Gold is compared as well, because outside audit mode a fortune is
    // paid with it.
    EXPECT_EQ(Player().Money, 200);
    EXPECT_EQ(Player().Gold, gold);
    EXPECT_EQ(VideoCalls(), 0);
}

TEST_F(ZhanbuTest, TheSheetGrantsEachRewardOnceOrTwiceAfterAVideo) {
    // One row: gold, energy and money; amounts of 0 or less count as 1.
    SetTable("ZhanBu", R"([{"index":1,"rewardType":"1,2,3","count":"0,5,-3","weight":1,"type":1}])");
    // Both passes run in the same world, the first taking the rewards plainly, the second doubling
    // them by video.
    for (int multiplier : {1, 2}) {
        Player().Gold = 5;
        ZhanbuView* view = OpenPanel();
        ClickButton("Ring/ZhanbuBtn");
        WatchVideo();
        RunHighlight(view);
        // Must be fatal: the lines below index RewardItems and mean nothing if the row did not
        // give three awards.
        ASSERT_EQ(view->Awards().size(), 3u);
        EXPECT_EQ(view->RewardItems[1]->Label->text, "X 5");
        EXPECT_EQ(view->RewardItems[0]->Icon->sprite, "ui_icon_spb");
        // Read after the fortune has been paid for and before the sheet is taken, so the
        // differences below hold the rewards alone.
        int gold = Player().Gold, energy = Player().Energy;
        int64_t money = Player().Money;
        if (multiplier == 1) {
            ClickButton("GetPanel/Box/CloseGetBtn");
            ClickButton("GetPanel/Box/CloseGetBtn");  // a second tap while the sheet leaves
        } else {
            host->SetNextVideoOutcome(hosts::VideoOutcome::Cancel);
            // Clears the cool-down left by the video that started this fortune; otherwise the
            // button might be refused for that reason and the cancelled video never be tried.
            DataManager::Instance()->SetADCDTimes(0);
            ClickButton("GetPanel/Box/ADGetBtn");
            WatchVideo();
            EXPECT_EQ(Player().Gold, gold) << "the sheet stays until a video pays";
            EXPECT_TRUE(Shown(view->GetPanel));
            DataManager::Instance()->SetADCDTimes(0);  // past the cool-down after a video
            ClickButton("GetPanel/Box/ADGetBtn");
            WatchVideo();
        }
        // The counts 0, 5 and -3 become 1, 5 and 1. The plain take therefore adds 1 gold, 5 energy
        // and 1 money, the doubled one 2, 10 and 2. A second grant from the double tap or from the
        // cancelled video would break these sums.
        EXPECT_EQ(Player().Gold, gold + multiplier);
        EXPECT_EQ(Player().Energy, energy + 5 * multiplier);
        EXPECT_EQ(Player().Money, money + multiplier);
        EXPECT_EQ(Saved().Gold, Player().Gold) << "saved at once";
        world.RunSeconds(0.6f);
        EXPECT_FALSE(Shown(view->GetPanel));
        // Leaves the panel so that the next pass opens it anew.
        ui()->ReturnHome();
    }
}
