// Technology studies: the count-down to an absolute finish time, a study that
// finishes while the panel is closed, collecting through the item popup, the
// daily limit, video-gated starts and the second video for money.
#include <gtest/gtest.h>

#include "game/activities/technology/technology_ui_base.h"
#include "game/rewards/get_item_view.h"
#include "tests/game/activities/activities_fixture.h"

using namespace game;

namespace {

using State = TechnologyItemState;

class TechnologyTest : public activitiestest::ActivitiesFixture {
protected:
    // The rows must keep ids 1 to 4 in order, as Row() maps an id to position id - 1. The balance
    // of 10000 covers the charge for collecting, so a test can read that charge off exactly.
    void SetUp() override {
        ActivitiesFixture::SetUp();
        // Study 1: 600 s for 20 energy, twice a day; 2: boxes; 3: money behind
        // videos; 4: shown only.
        Rows<TechnologyTbl>() = {
            {1, "体力研究", "ui_icon_zhd_1", 600, 2, 20, 0, 2, ""},
            {2, "宝箱研究", "ui_icon_bl", 300, 3, 1, 0, 0, ""},
            {3, "红包研究", "ui_icon_hb", 900, 4, 3000, 1, 2, ""},
            {4, "红包展示", "ui_icon_hb", 60, 1, 100, 0, 0, ""},
        };
        Player().Money = 10000;
    }
    TechnologyUIBase* OpenTechnology() { return Open<TechnologyUIBase>("ui_technology"); }
    TechnologyItem* Row(int id) {
        auto* view = Current<TechnologyUIBase>();
        return view ? view->Items().at(static_cast<size_t>(id - 1)) : nullptr;
    }
    // A reference into the live record, for comparing with what Saved() holds.
    static TechonologyItemData& Entry(int id) { return Player().TechData.GetData(id); }
    // Lets the wall clock run while the panel is shown (the row's timer fires).
    void Pass(double seconds) {
        // Jumps to one second before the target, then plays 1.05 s of frames so that the row's
        // timer sees the new time. Pass(601) therefore ends about 601.05 s on, just beyond a 600 s
        // study. Seconds below 1 would turn the clock back.
        world.clock().Advance(seconds - 1.0);
        world.RunSeconds(1.05f);
    }
    // Through a whole study of row 1 and its claim.
    void StudyAndCollect(TechnologyItem* row) {
        row->StartStudy();
        Pass(601);
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // own checks still run.
        ASSERT_EQ(row->ItemState(), State::CanReward);
        row->GetReward();
        auto* popup = Current<GetItemView>();
        ASSERT_NE(popup, nullptr);
        popup->ClickGet();
        // Brings the technology panel back after the claim and lets it settle, so the caller can
        // start another study on the same row.
        ui()->ShowUI("ui_technology");
        world.RunSeconds(0.3f);
    }
    int VideoCalls() const { return host->CallCount("playVideoAd"); }
};

// Row 1 goes from waiting to running by a click, and the time shown is worked out from the stored
// finish time rather than counted down on its own.
TEST_F(TechnologyTest, ARunningStudyCountsDownToItsStoredFinishTime) {
    ASSERT_NE(OpenTechnology(), nullptr);
    TechnologyItem* row = Row(1);
    ASSERT_EQ(row->gameObject()->name(), "TechnologyItem1");
    EXPECT_EQ(row->ItemState(), State::WaitStudy);
    EXPECT_EQ(row->LeaveTime->text, "00:10:00");
    EXPECT_EQ(row->techtimes->text, LocalizationManager::Instance()->GetStringFormat("technology_times", 0, 2));
    EXPECT_FALSE(Shown(Row(2)->techtimes)) << "no daily limit";

    // Read before the click, as the stored finish time is compared with this moment to the exact
    // tick.
    engine::DateTime started = engine::Clock::Now();
    ASSERT_TRUE(world.Click("TechnologyItem1/stateGameObj/WaitStudy/StudyBtn"));
    EXPECT_EQ(row->ItemState(), State::UnderStudy);
    EXPECT_FALSE(Shown(row->stateGameObj));
    EXPECT_TRUE(Shown(row->StudingBtn));
    // The stored state is 1 while a study runs; it becomes 2 when the reward can be collected and
    // 0 again after the claim.
    EXPECT_EQ(Saved().TechData.Datas.at(0).StudyState, 1);
    // Despite its name, StartTime holds the moment the study ends: the start plus 600 s.
    EXPECT_EQ(Saved().TechData.GetData(1).StartTime, started.AddSeconds(600).Ticks);
    EXPECT_EQ(Saved().TechData.GetData(1).TodayCurrentStudyCount, 1);

    // Half-way: 300 s left.
    world.clock().SetLocal(started.AddSeconds(300));
    // Called directly to refresh the row at the new time without waiting for its timer. 300 s of
    // 600 gives a slider value of 0.5.
    row->UpdateTime();
    EXPECT_FLOAT_EQ(row->Progress->value(), 0.5f);
    EXPECT_EQ(row->LeaveTime->text, "00:05:00");

    // Pressing a running study only shows a tip.
    ASSERT_TRUE(world.Click("TechnologyItem1/UnderStudy/StudingBtn"));
    EXPECT_EQ(TipText(), Text("now_studing"));
}

// With the panel closed no row is there to notice the end, so opening it has to compare the stored
// finish time with the clock. 660 s have gone by for a 600 s study.
TEST_F(TechnologyTest, AStudyFinishesWhileThePanelIsClosedAndTheGameRestarts) {
    ASSERT_NE(OpenTechnology(), nullptr);
    engine::DateTime started = engine::Clock::Now();
    Row(1)->StartStudy();
    ui()->ReturnHome();

    // Eleven minutes later the record comes back from the store, as at a launch.
    world.clock().SetLocal(started.AddSeconds(660));
    // Overwrites the live record with the stored one, so whatever was not saved is lost, as in a
    // restart.
    Player() = Saved();
    ASSERT_NE(OpenTechnology(), nullptr);
    TechnologyItem* row = Row(1);
    EXPECT_EQ(row->ItemState(), State::CanReward);
    EXPECT_TRUE(Shown(row->CanReward));
    EXPECT_FALSE(Shown(row->LeaveTime));
    // Opening the panel also writes the finished state back to the store.
    EXPECT_EQ(Saved().TechData.GetData(1).StudyState, 2);
}

// The hub works out its mark from the record and the clock while the technology panel is closed.
// Each Step() gives the hub a frame to refresh the mark before it is read.
TEST_F(TechnologyTest, TheHubMarksTheExpeditionButtonWhileAStudyWaitsToBeCollected) {
    ASSERT_NE(OpenTechnology(), nullptr);
    engine::DateTime started = engine::Clock::Now();
    Row(1)->StartStudy();
    ui()->ReturnHome();
    world.Step();
    EXPECT_FALSE(Shown(hub->ExpeditionRed)) << "still running";
    world.clock().SetLocal(started.AddSeconds(601));
    world.Step();
    EXPECT_TRUE(Shown(hub->ExpeditionRed)) << "finished while the panel was closed";

    ASSERT_NE(OpenTechnology(), nullptr);
    Row(1)->GetReward();
    ASSERT_NE(Current<GetItemView>(), nullptr);
    Current<GetItemView>()->ClickGet();
    ui()->ReturnHome();
    world.Step();
    EXPECT_FALSE(Shown(hub->ExpeditionRed));
}

TEST_F(TechnologyTest, CollectingEnergyPaysOnlyWhenThePopupIsClaimed) {
    // Shortened before the panel opens, so the study, its wait and the charge for collecting all
    // use 300.
    Rows<TechnologyTbl>()[0].PerNeedTime = 300;
    ASSERT_NE(OpenTechnology(), nullptr);
    TechnologyItem* row = Row(1);
    row->StartStudy();
    Pass(301);
    ASSERT_EQ(row->ItemState(), State::CanReward);
    int energy = Player().Energy;

    ASSERT_TRUE(world.Click("TechnologyItem1/stateGameObj/CanReward/CanReward"));
    ASSERT_NE(Current<GetItemView>(), nullptr);
    EXPECT_EQ(Current<GetItemView>()->Count->text, "20");
    PastFeedAdDelay();
    ASSERT_TRUE(world.Click("ui_getitem/Window/CloseBtn"));
    EXPECT_EQ(Player().Energy, energy) << "closed without a claim";
    // The state stays at 2 after closing, which is what lets the reward be collected again below.
    EXPECT_EQ(Entry(1).StudyState, 2);

    ASSERT_EQ(CurrentPanel(), "ui_technology");
    world.RunSeconds(0.3f);
    row->GetReward();
    PastFeedAdDelay();
    ASSERT_TRUE(world.Click("ui_getitem/Window/GetBtn"));
    EXPECT_EQ(Player().Energy, energy + 20);
    // One unit for each second of study, 300 in all, taken once although the popup was opened
    // twice.
    EXPECT_EQ(Player().Money, 10000 - 300) << "the study's seconds in money units";
    EXPECT_EQ(Saved().TechData.GetData(1).StudyState, 0);
    EXPECT_EQ(Saved().Energy, energy + 20);
}

// The charge would be 600 against a balance of 100; the balance stops at 0 and the claim still
// goes through.
TEST_F(TechnologyTest, TheChargeForCollectingNeverTakesTheBalanceBelowNothing) {
    Player().Money = 100;
    ASSERT_NE(OpenTechnology(), nullptr);
    TechnologyItem* row = Row(1);
    row->StartStudy();
    Pass(601);
    row->GetReward();
    ASSERT_NE(Current<GetItemView>(), nullptr);
    Current<GetItemView>()->ClickGet();
    EXPECT_EQ(Player().Money, 0);
}

// A use is counted when a study starts, so two full rounds reach the limit of 2. The third start
// is refused with a tip and leaves the row waiting; newDay() clears the count and the same row
// starts again.
TEST_F(TechnologyTest, ADailyLimitAllowsThatManyStudiesUntilTheNextDay) {
    ASSERT_NE(OpenTechnology(), nullptr);
    TechnologyItem* row = Row(1);
    StudyAndCollect(row);
    StudyAndCollect(row);
    EXPECT_EQ(Entry(1).TodayCurrentStudyCount, 2);

    row->StartStudy();
    EXPECT_EQ(TipText(), Text("leftcountNoEnough"));
    EXPECT_EQ(row->ItemState(), State::WaitStudy);

    Player().TechData.newDay();
    EXPECT_EQ(Entry(1).TodayCurrentStudyCount, 0);
    row->StartStudy();
    EXPECT_EQ(row->ItemState(), State::UnderStudy);
}

TEST_F(TechnologyTest, MoneyNeedsAVideoToStartAndASecondOneToCollect) {
    ASSERT_NE(OpenTechnology(), nullptr);
    TechnologyItem* row = Row(3);
    EXPECT_TRUE(Shown(row->ADIcon));
    EXPECT_FALSE(Shown(Row(1)->ADIcon));

    // A failed video starts nothing.
    host->SetNextVideoOutcome(hosts::VideoOutcome::Fail);
    row->StartStudy();
    WatchVideo();
    EXPECT_EQ(row->ItemState(), State::WaitStudy);
    // A video that fails also costs no use of the day.
    EXPECT_EQ(Entry(3).TodayCurrentStudyCount, 0);

    world.RunSeconds(3.5f);  // past the video cool-down
    row->StartStudy();
    EXPECT_EQ(row->ItemState(), State::WaitStudy) << "waits for the video";
    EXPECT_EQ(std::get<int>(host->LastArgs("playVideoAd")->at(0)), 12);
    WatchVideo();
    ASSERT_EQ(row->ItemState(), State::UnderStudy);
    EXPECT_EQ(Entry(3).TodayCurrentStudyCount, 1);

    Pass(901);
    ASSERT_EQ(row->ItemState(), State::CanReward);
    world.RunSeconds(3.5f);  // past the video cool-down
    // Taken right before collecting, so the difference is the collect video alone.
    int videos = VideoCalls();
    row->GetReward();
    EXPECT_EQ(VideoCalls(), videos + 1);
    EXPECT_NE(CurrentPanel(), "ui_getitem") << "the popup waits for the video";
    WatchVideo();
    // One use came from the start and one from the collect video, so a single money study fills
    // this row's limit of 2.
    EXPECT_EQ(Entry(3).TodayCurrentStudyCount, 2) << "the second video counts a use";
    auto* popup = Current<GetItemView>();
    ASSERT_NE(popup, nullptr);
    popup->ClickGet();
    // 900 is charged for the 900 s of study and 3000 is the reward, leaving 12100.
    EXPECT_EQ(Player().Money, 10000 - 900 + 3000);
    EXPECT_EQ(Entry(3).StudyState, 0);
}

TEST_F(TechnologyTest, AMoneyRewardClosedTwiceStaysClaimableWithoutMoreVideos) {
    ASSERT_NE(OpenTechnology(), nullptr);
    TechnologyItem* row = Row(3);
    row->StartStudy();
    WatchVideo();
    Pass(901);
    ASSERT_EQ(row->ItemState(), State::CanReward);
    world.RunSeconds(3.5f);  // past the video cool-down
    row->GetReward();
    WatchVideo();
    ASSERT_EQ(CurrentPanel(), "ui_getitem");
    // Taken after the collect video has been watched, so any further video in the loop would show.
    int videos = VideoCalls();
    for (int close = 0; close < 2; ++close) {
        PastFeedAdDelay();
        ASSERT_TRUE(world.Click("ui_getitem/Window/CloseBtn"));
        ASSERT_EQ(CurrentPanel(), "ui_technology");
        // Runs past the video cool-down too, so the unchanged video count below cannot be put down
        // to the cool-down.
        world.RunSeconds(3.5f);
        EXPECT_EQ(row->ItemState(), State::CanReward) << "closed " << close + 1;
        row->GetReward();
        EXPECT_EQ(CurrentPanel(), "ui_getitem") << "the popup opens again at once";
    }
    EXPECT_EQ(VideoCalls(), videos) << "the collect video is watched once";
    EXPECT_EQ(Entry(3).TodayCurrentStudyCount, 2) << "and counts once";
    EXPECT_TRUE(Saved().TechData.GetData(3).CollectVideoWatched) << "kept across a restart";
    PastFeedAdDelay();
    ASSERT_TRUE(world.Click("ui_getitem/Window/GetBtn"));
    EXPECT_EQ(Player().Money, 10000 - 900 + 3000);
    EXPECT_EQ(Entry(3).StudyState, 0);
    // The claim clears the mark together with the state, so it does not carry into the next study.
    EXPECT_FALSE(Entry(3).CollectVideoWatched);
}

// Collecting row 4 opens no popup and just resets the row. Neither its 100 reward nor the 60 for
// its seconds touches the balance.
TEST_F(TechnologyTest, AShownOnlyMoneyStudyGoesBackToWaitingWithoutPaying) {
    ASSERT_NE(OpenTechnology(), nullptr);
    TechnologyItem* row = Row(4);
    EXPECT_EQ(row->awardTypeIcon->sprite, "ui_icon_hb");
    row->StartStudy();
    Pass(61);
    ASSERT_EQ(row->ItemState(), State::CanReward);
    row->GetReward();
    EXPECT_EQ(row->ItemState(), State::WaitStudy);
    EXPECT_EQ(CurrentPanel(), "ui_technology");
    EXPECT_EQ(Player().Money, 10000);
}

// Layout is compared in world rectangles, so parents and scales are taken into account. Every row
// is checked, whether or not its badge is switched on.
TEST_F(TechnologyTest, TheVideoBadgeSitsOnTheIconClearOfTheStudysName) {
    TechnologyUIBase* view = OpenTechnology();
    ASSERT_NE(view, nullptr);
    // Without this an empty list would pass, as the loop would check nothing.
    ASSERT_FALSE(view->Items().empty());
    for (TechnologyItem* item : view->Items()) {
        ASSERT_NE(item->ADIcon, nullptr);
        engine::Transform::Rect badge = item->ADIcon->transform().WorldRect();
        engine::Transform::Rect name = item->desc->gameObject()->transform().WorldRect();
        engine::Transform::Rect icon = item->Icon->gameObject()->transform().WorldRect();
        // The required distance scales with the icon: one 100 wide needs at least 5 between badge
        // and name.
        float gap = (icon.max.x - icon.min.x) * 0.05f;
        EXPECT_LE(badge.max.x + gap, name.min.x) << "the badge touches the name";
        EXPECT_TRUE(icon.Contains(badge.center())) << "the badge is off its icon";
    }
}

}  // namespace
