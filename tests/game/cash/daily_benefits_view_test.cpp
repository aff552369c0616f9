// The daily benefits panel: its progress records, the energy handout with its
// cool-down and ads, the videos that fill the bars, and payouts of full bars.
#include "game/cash/daily_benefits_view.h"

#include "cash_panel_fixture.h"
#include "devservices/fault.h"
#include "game/foundation/tables/with_draw_video_tbl.h"

namespace cashtest {
namespace {

// Drives the video panel against the dev services: videos fill one bar per table row, and a full
// bar is exchanged for a payout. SetUp fixes the rows so the numbers are predictable, OpenView
// makes the panel create the player's records, and WatchFromPanel fills the bars. Data reads the
// records that the panel changes. Tests that end in a payout fill the bar with videos rather than
// by setting Progress, because the server counts the videos reported to it.
class DailyBenefitsTest : public CashPanelTest {
protected:
    void SetUp() override {
        CashPanelTest::SetUp();
        if (HasFatalFailure()) return;
        // The shipped rows' first one: 0.3 yuan, three withdrawals.
        auto& rows = game::TableManager::GetTable<game::WithDrawVideoTbl>()->list;
        // Equal minimum and maximum ratios leave the random draw one possible value: a video adds
        // 0.4 to row 1 and 0.1 to row 2. Row 1 is therefore full after three videos (1.2) but not
        // after two (0.8).
        rows = {{1, 0.3f, 0.4f, 0.4f, 3}, {2, 0.5f, 0.1f, 0.1f, 5}};
    }
    game::DailyBenefitsView* OpenView() {
        auto* view = Open<game::DailyBenefitsView>("ui_withDrawVideo");
        world.RunSeconds(0.2f);  // the list is built 0.1 s after opening
        return view;
    }
    game::WithDrawVideoData& Data(int id) {
        for (auto& d : Player().WithDrawVideoDataList)
            if (d.Id == id) return d;
        ADD_FAILURE() << "no record of row " << id;
        static game::WithDrawVideoData none;
        return none;
    }
    void Tap(const char* path) { ASSERT_TRUE(world.Click(std::string("ui_withDrawVideo/Window/") + path)); }
    // Videos watched from the panel, each ended by its tip and followed by the
    // cool-down: the server pays a bar only for the videos reported to it.
    void WatchFromPanel(int count) {
        for (int i = 0; i < count; ++i) {
            Tap("watchAdsBtn");
            world.RunSeconds(static_cast<float>(kVideoSeconds) + 0.2f);
            Settle();  // the report reaches the server before the clock moves on
            // The tip must be on top here, or CloseUI would close the panel itself.
            ASSERT_EQ(ui()->CurrentUI()->gameObject()->name(), "ui_tipsView");
            ui()->CloseUI();
            world.RunSeconds(3.2f);
        }
        Settle();
    }
};

TEST_F(DailyBenefitsTest, TheFirstOpeningCreatesOneRecordPerRowAndLaterOnesReuseThem) {
    ASSERT_TRUE(Player().WithDrawVideoDataList.empty());
    game::DailyBenefitsView* view = OpenView();
    ASSERT_EQ(view->Items().size(), 2u);
    ASSERT_EQ(Player().WithDrawVideoDataList.size(), 2u);
    EXPECT_EQ(Data(1).LeaveCount, 3);
    EXPECT_EQ(Data(2).LeaveCount, 5);
    // Init loads the player again from the save, so the count below proves that opening the panel
    // stored the records.
    game::DataManager::Instance()->Init();
    EXPECT_EQ(Player().WithDrawVideoDataList.size(), 2u) << "saved";

    Data(2).Progress = 0.5f;
    ui()->CloseUI();
    view = OpenView();
    EXPECT_EQ(Player().WithDrawVideoDataList.size(), 2u);
    EXPECT_FLOAT_EQ(view->Items()[1]->progressSlider->value(), 0.5f);
    EXPECT_EQ(view->Items()[0]->priceText->text, "0.3元");
}

TEST_F(DailyBenefitsTest, EnergyWaitsForTheCoolDownAndAlternatesItsAds) {
    SetConfig("withdrawVideoAchiveTLAdTypr", "1");
    SetConfig("EnergyFSADPro", "1");
    game::DailyBenefitsView* view = OpenView();
    const int energy = Player().Energy, handouts = Player().TodayEnergyCount;

    // The tip cuts 12.7 down to 12 whole seconds, and the refused press hands out no energy.
    Player().DailyFLBtnCountDown = 12.7f;
    view->achieveTiliBtnClickAction();
    EXPECT_EQ(TipText(), "领取太频繁啦，请12秒后再来");
    EXPECT_EQ(Player().Energy, energy);

    std::vector<std::string> ads;
    for (int i = 0; i < 3; ++i) {
        // Each handout sets the wait to 30 s, so it is cleared by hand; otherwise the second press
        // would only show the tip.
        Player().DailyFLBtnCountDown = 0;
        int full = host->CallCount("playFullScreen"), inter = host->CallCount("showInteractionAd");
        view->achieveTiliBtnClickAction();
        ads.push_back(host->CallCount("playFullScreen") > full          ? "full"
                      : host->CallCount("showInteractionAd") > inter ? "interstitial"
                                                                      : "none");
        EXPECT_FLOAT_EQ(Player().DailyFLBtnCountDown, 30.f);
    }
    EXPECT_EQ(ads, (std::vector<std::string>{"full", "interstitial", "full"}));
    EXPECT_EQ(Player().Energy, energy + 3);
    EXPECT_EQ(Player().TodayEnergyCount, handouts - 3);
}

TEST_F(DailyBenefitsTest, AVideoFillsEveryBarAndAFullBarIsPaidWithItsTierCodes) {
    const int64_t money = Player().Money;
    OpenView();
    Tap("watchAdsBtn");
    world.RunSeconds(static_cast<float>(kVideoSeconds) + 0.2f);
    Settle();
    EXPECT_EQ(ui()->CurrentUI()->gameObject()->name(), "ui_tipsView");
    EXPECT_FLOAT_EQ(Data(1).Progress, 0.4f);
    EXPECT_FLOAT_EQ(Data(2).Progress, 0.1f);
    ui()->CloseUI();
    // Together with the 3 s further down, this makes the 3.2 s that WatchFromPanel waits after a
    // video.
    world.RunSeconds(0.2f);

    auto* view = dynamic_cast<game::DailyBenefitsView*>(ui()->CurrentUI());
    ASSERT_NE(view, nullptr);
    game::DailyBenefitsItem* first = view->Items()[0];
    EXPECT_FALSE(first->withDrawBtn->interactable) << "the bar is not full";
    EXPECT_EQ(first->progressNum->text, "40%");
    EXPECT_EQ(view->Items()[1]->progressNum->text, "10%");
    world.RunSeconds(3.f);  // the cool-down after a video
    // Two more videos make 0.4 + 0.4 + 0.4 = 1.2. The record keeps the excess; only the text stops
    // at 100%.
    WatchFromPanel(2);
    EXPECT_FLOAT_EQ(Data(1).Progress, 1.2f);
    EXPECT_TRUE(first->withDrawBtn->interactable);
    EXPECT_EQ(first->progressNum->text, "100%") << "a bar over full reads full";
    // The code combines the row with the ordinal of the next withdrawal: 101 for the first of row
    // 1, 102 once that one is paid.
    EXPECT_EQ(first->NextTierCode(), 101);
    first->withDrawBtnClickAction();
    ASSERT_TRUE(Await([&] { return !util->WithdrawPending(); }));
    EXPECT_EQ(util->drawID, 101);
    EXPECT_EQ(Data(1).LeaveCount, 2);
    // A payout empties the bar from 1.2 to 0, not to 0.2, so the next withdrawal needs three
    // videos again.
    EXPECT_FLOAT_EQ(Data(1).Progress, 0.f);

    // A failed payout keeps the withdrawal and the full bar for another try.
    WatchFromPanel(3);
    services_.SetFault("withdraw", devservices::Fault::Refuse(7));
    first->withDrawBtnClickAction();
    ASSERT_TRUE(Await([&] { return !util->WithdrawPending(); }));
    EXPECT_EQ(util->drawID, 102);
    EXPECT_EQ(TipText(), Text("withdraw_fail"));
    EXPECT_EQ(Data(1).LeaveCount, 2);
    EXPECT_FLOAT_EQ(Data(1).Progress, 1.2f);
    services_.ClearFaults();
    // The retry spends the same full bar without another video. The refused attempt did not lower
    // LeaveCount, so this is still the second withdrawal, 1/2 in the ledger.
    first->withDrawBtnClickAction();
    ASSERT_TRUE(Await([&] { return !util->WithdrawPending(); }));
    EXPECT_EQ(Data(1).LeaveCount, 1);
    Settle();
    EXPECT_EQ(Player().Money, money) << "a daily benefit does not touch the balance";
    // Ledger stops the services before reading, so it has to come last.
    EXPECT_EQ(Ledger(), (std::vector<std::string>{"daily_benefit 1/1", "daily_benefit 1/2"}));
}

TEST_F(DailyBenefitsTest, TheLastWithdrawalFinishesTheRow) {
    // Must come before OpenView, because a record takes its LeaveCount from the row when it is
    // created.
    game::TableManager::GetTable<game::WithDrawVideoTbl>()->list[0].number = 1;
    game::DailyBenefitsView* view = OpenView();
    ASSERT_EQ(Data(1).LeaveCount, 1);
    WatchFromPanel(3);
    game::DailyBenefitsItem* first = view->Items()[0];
    EXPECT_EQ(first->NextTierCode(), 101);
    first->withDrawBtnClickAction();
    ASSERT_TRUE(Await([&] { return !util->WithdrawPending(); }));
    EXPECT_TRUE(Data(1).Finished);
    EXPECT_TRUE(first->Rewarded->activeSelf());
    EXPECT_FALSE(first->withDrawBtn->gameObject()->activeSelf());
    // The button is hidden by now, so the handler is called directly to show that it refuses by
    // itself.
    first->withDrawBtnClickAction();  // nothing more to withdraw
    EXPECT_FALSE(util->WithdrawPending());
}

TEST_F(DailyBenefitsTest, AnUnboundPlayerIsOfferedTheBindingFirstThenPaid) {
    game::DailyBenefitsView* view = OpenView();
    WatchFromPanel(3);
    ASSERT_GE(Data(1).Progress, 1.f);
    const float bar = Data(1).Progress;
    Player().BindWeChat = false;
    game::DailyBenefitsItem* first = view->Items()[0];
    first->withDrawBtnClickAction();
    EXPECT_FALSE(util->WithdrawPending()) << "no payout asked for an unbound account";
    ASSERT_TRUE(Await([&] { return Player().BindWeChat; })) << "the binding is offered";
    Settle();
    EXPECT_EQ(Data(1).LeaveCount, 3);
    EXPECT_FLOAT_EQ(Data(1).Progress, bar) << "the bar is kept for the payout";

    // Binding does not continue into the payout; a second press is needed, and it pays with the
    // bar that was kept.
    first->withDrawBtnClickAction();
    ASSERT_TRUE(Await([&] { return !util->WithdrawPending(); }));
    EXPECT_EQ(TipText(), Text("withdraw_success"));
    EXPECT_EQ(Data(1).LeaveCount, 2);
    EXPECT_EQ(Ledger(), (std::vector<std::string>{"daily_benefit 1/1"}));
}

}  // namespace
}  // namespace cashtest
