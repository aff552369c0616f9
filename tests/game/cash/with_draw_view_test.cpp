// The withdrawal panel against the desktop host and the dev game server: what
// it lists and selects, what it asks the rules, and that money moves only once
// the server has accepted the payout.
#include "game/cash/with_draw_view.h"

#include "cash_panel_fixture.h"
#include "devservices/fault.h"
#include "game/foundation/localization_manager.h"
#include "game/ui/tips_view.h"
#include "hosts/desktop/desktop_host.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "devservices/ledger.h"
#include "game/platform/net_work.h"

namespace cashtest {
namespace {

class WithDrawViewTest : public CashPanelTest {
protected:
    game::WithDrawView* OpenView() { return Open<game::WithDrawView>("ui_withdraw"); }
    game::WithDrawToggle* Toggle(game::WithDrawView* view, int id) {
        for (game::WithDrawToggle* t : view->Toggles())
            if (t->GetId() == id) return t;
        return nullptr;
    }
    std::vector<int> Listed(game::WithDrawView* view) {
        std::vector<int> ids;
        for (game::WithDrawToggle* t : view->Toggles()) ids.push_back(t->GetId());
        return ids;
    }
    // Selects tier id with a click on its button and taps the withdraw button.
    void Withdraw(game::WithDrawView* view, int id) {
        ASSERT_NE(Toggle(view, id), nullptr) << "tier " << id << " is not listed";
        ASSERT_TRUE(world.Click("ui_withdraw/Window/" +
                                std::string(game::IsCashTier(id) ? "RedContent" : "AdCoinContent") +
                                "/WithDrawToggle" + std::to_string(id)));
        ASSERT_EQ(view->GetCurSelect(), id);
        ASSERT_TRUE(world.Click("ui_withdraw/Window/GetMoneyBtn"));
    }
};

TEST_F(WithDrawViewTest, ListsTheTiersLeftAndPreselectsTheIngotList) {
    Player().WithDrawData.WithDrawList = {{1, 1}, {2, 1}};
    game::WithDrawView* view = OpenView();
    ASSERT_NE(view, nullptr);
    // Tier 1 (once) is used up and gone; tier 2 stays with two of three left.
    EXPECT_EQ(Listed(view), (std::vector<int>{2, 3, 11, 12}));
    EXPECT_EQ(view->GetCurSelect(), 11);
    EXPECT_EQ(Toggle(view, 2)->LeftCount->text, "剩2次");
    EXPECT_TRUE(Toggle(view, 2)->CanClick());
    EXPECT_EQ(Toggle(view, 12)->LeftCount->text, Text("withdraw_left1"));
    EXPECT_TRUE(Toggle(view, 11)->Active->activeSelf());
    EXPECT_FALSE(Toggle(view, 2)->Active->activeSelf());
}

TEST_F(WithDrawViewTest, ACashTierShowsAllItNeedsAndTheDailyGateBeforeThePress) {
    Player().Money = 1234;
    Player().AdCoin = 3;
    Player().GameLevel = 1;
    game::WithDrawView* view = OpenView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(world.Click("ui_withdraw/Window/RedContent/WithDrawToggle1"));
    // Tier 1: 0.5 yuan, level 1, no ad coins; each beside what the player has.
    EXPECT_EQ(view->RedLimitAdTxt->text,
              game::LocalizationManager::Instance()->GetStringFormat("withdraw_need_cash", "0.50元", "0.1234元", 1,
                                                                     1, 0, 3));
    // The registration day: the panel tells so before any press, and the press agrees.
    EXPECT_EQ(view->RedGateTxt->text, Text("withdraw_gateNewPlayer"));
    EXPECT_EQ(view->RedGateTxt->text.find("用完"), std::string::npos) << "nothing was used up";
    Player().Money = 10000;
    ASSERT_TRUE(world.Click("ui_withdraw/Window/GetMoneyBtn"));
    EXPECT_EQ(game::TipsView::Instance()->TipsText->text, Text("withdraw_gateNewPlayer"));

    OpenGate();
    ASSERT_TRUE(world.Click("ui_withdraw/Window/RedContent/WithDrawToggle1"));
    EXPECT_EQ(view->RedGateTxt->text, "") << "an open gate says nothing";
}

TEST_F(WithDrawViewTest, ACashTierIsPaidByTheServerWithItsTierCodeAndBooked) {
    Player().Money = 10000;
    Player().WithDrawData.WithDrawList = {{1, 1}, {2, 3}};
    OpenGate();
    game::WithDrawView* view = OpenView();
    // Tier 2 is used up: listed, greyed and not selectable.
    ASSERT_NE(Toggle(view, 2), nullptr);
    EXPECT_FALSE(Toggle(view, 2)->CanClick());

    Withdraw(view, 3);
    FinishVideoAndPayout();
    EXPECT_EQ(util->drawID, 301);  // tier 3, first withdrawal
    EXPECT_EQ(TipText(), Text("withdraw_success"));
    EXPECT_EQ(Player().Money, 7000);
    EXPECT_EQ(Player().TotalWithDrawCount, 1);
    EXPECT_EQ(Player().WithDrawData.GetCount(3), 1);
    ASSERT_EQ(Player().WithDrawData.WithDrawRecordList.size(), 1u);
    EXPECT_FLOAT_EQ(Player().WithDrawData.WithDrawRecordList[0].Rmb, -3000.f);
    EXPECT_EQ(Player().WithDrawData.WithDrawRecordList[0].RedPocketType, 10);
    EXPECT_EQ(Player().WithDrawData.SetTime, engine::Clock::Now().DayOfYear());
    // Rebuilt: the once-only tier is gone.
    EXPECT_EQ(Toggle(view, 3), nullptr);
    game::DataManager::Instance()->Init();
    EXPECT_EQ(Player().Money, 7000) << "saved";
    EXPECT_EQ(Ledger(), (std::vector<std::string>{"tier 3/1"}));
}

TEST_F(WithDrawViewTest, OneYuanOrMoreIsSubmittedForReviewAndASecondWithdrawalIsOrdinalTwo) {
    Player().Money = 30000;
    Player().WithDrawData.WithDrawList = {{1, 1}};
    OpenGate();
    game::WithDrawView* view = OpenView();
    Withdraw(view, 2);
    FinishVideoAndPayout();
    EXPECT_EQ(util->drawID, 201);
    EXPECT_EQ(TipText(), Text("withdraw_success1"));
    EXPECT_EQ(Player().Money, 20000);

    world.clock().Advance(86400);  // the next day opens the gate again
    world.RunSeconds(3.5f);        // past the video cool-down
    ASSERT_NE(Toggle(view, 2), nullptr);
    EXPECT_EQ(Toggle(view, 2)->LeftCount->text, "剩2次");
    Withdraw(view, 2);
    FinishVideoAndPayout();
    EXPECT_EQ(util->drawID, 202);
    EXPECT_EQ(Player().Money, 10000);
    EXPECT_EQ(Player().WithDrawData.GetCount(2), 2);
    EXPECT_EQ(Ledger(), (std::vector<std::string>{"review 2/1", "review 2/2"}));
}

TEST_F(WithDrawViewTest, NoMoneyMovesWithoutTheServersAcceptanceAndTheDayIsKept) {
    Player().Money = 10000;
    Player().WithDrawData.WithDrawList = {{1, 1}, {2, 3}};
    OpenGate();
    const int gate = Player().WithDrawData.SetTime;
    game::WithDrawView* view = OpenView();

    // A cancelled video: nothing happens at all.
    host->SetNextVideoOutcome(hosts::VideoOutcome::Cancel);
    Withdraw(view, 3);
    FinishVideoAndPayout();
    EXPECT_EQ(host->CallCount("getWithDrawCheatStatus"), 0);

    // The server refuses the request, then refuses the payout.
    services_.SetFault("withdraw", devservices::Fault::Refuse(7));
    world.RunSeconds(3.5f);  // past the video cool-down
    Withdraw(view, 3);
    FinishVideoAndPayout();
    EXPECT_EQ(TipText(), Text("withdraw_fail"));
    EXPECT_FALSE(util->HasUnsettledPayout()) << "refused: nothing can have been booked";
    EXPECT_EQ(Player().Money, 10000);
    EXPECT_EQ(Player().TotalWithDrawCount, 0);
    EXPECT_EQ(Player().WithDrawData.GetCount(3), 0);
    EXPECT_TRUE(Player().WithDrawData.WithDrawRecordList.empty());
    EXPECT_EQ(Player().WithDrawData.SetTime, gate) << "the day's withdrawal is not used up";

    // The same day, once the server answers again, the withdrawal is paid.
    services_.ClearFaults();
    world.RunSeconds(3.5f);
    Withdraw(view, 3);
    FinishVideoAndPayout();
    EXPECT_EQ(Player().Money, 7000);
}

// A payout the server books while its answer comes too late for the client.
class LostAnswerTest : public WithDrawViewTest {
protected:
    void SetUp() override {
        WithDrawViewTest::SetUp();
        if (HasFatalFailure()) return;
        game::NetWork::Instance()->Timeout = 1;
        services_.SetFault("withdraw", devservices::Fault::Delay(1500));
    }
    // The services' ledger read while they run, once it holds n payouts.
    bool AwaitBooked(size_t n) {
        const std::string dir = (std::filesystem::path(dataDir_.path()) / "services").string();
        for (int i = 0; i < 500; ++i) {
            auto entries = devservices::ReadLedger(dir);
            if (entries && entries->size() >= n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // The payout whose answer was lost: processing, nothing booked on the device.
    void ExpectUnsettled() {
        EXPECT_EQ(TipText(), Text("withdraw_processing"));
        EXPECT_TRUE(util->HasUnsettledPayout());
        EXPECT_TRUE(Saved().PendingPayout.Waiting()) << "kept with the saved record";
        EXPECT_EQ(Player().TotalWithDrawCount, 0);
    }
};

TEST_F(LostAnswerTest, ALimitedTierIsSettledByTheNextPressAndPaidOnce) {
    Player().Money = 10000;
    Player().WithDrawData.WithDrawList = {{1, 1}, {2, 3}};
    OpenGate();
    game::WithDrawView* view = OpenView();
    Withdraw(view, 3);
    FinishVideoAndPayout();
    ExpectUnsettled();
    EXPECT_EQ(Player().Money, 10000);
    ASSERT_TRUE(AwaitBooked(1)) << "the server booked it all the same";

    // The player tries again: the same request is asked about, no new video.
    services_.ClearFaults();
    const int videos = host->CallCount("playVideoAd");
    Withdraw(view, 3);
    EXPECT_EQ(TipText(), Text("withdraw_processing"));
    ASSERT_TRUE(Await([&] { return !util->HasUnsettledPayout(); }));
    EXPECT_EQ(host->CallCount("playVideoAd"), videos);
    EXPECT_EQ(TipText(), Text("withdraw_success"));
    EXPECT_EQ(Player().Money, 7000);
    EXPECT_EQ(Player().WithDrawData.GetCount(3), 1);
    EXPECT_EQ(Player().TotalWithDrawCount, 1);
    EXPECT_FALSE(Saved().PendingPayout.Waiting());
    EXPECT_EQ(Saved().Money, 7000);
    EXPECT_EQ(Ledger(), (std::vector<std::string>{"tier 3/1"}));
}

TEST_F(LostAnswerTest, AnUnlimitedTierIsSettledAfterARestartAndPaidOnce) {
    Player().Yuanbao = 30000;
    Player().WithDrawData.WithDrawList = {{11, 1}};
    game::WithDrawView* view = OpenView();
    Withdraw(view, 12);
    FinishVideoAndPayout();
    ExpectUnsettled();
    ASSERT_TRUE(AwaitBooked(1));

    // The game is restarted: the record comes back with the request, and the
    // first call to the server settles it.
    services_.ClearFaults();
    ui()->ReturnHome();
    game::DataManager::Instance()->Init();
    ASSERT_TRUE(Player().PendingPayout.Waiting());
    ConnectNow();
    ASSERT_TRUE(Await([&] { return !util->HasUnsettledPayout(); }));
    EXPECT_EQ(Player().Yuanbao, 20000);
    EXPECT_EQ(Player().WithDrawData.GetCount(12), 1);
    EXPECT_EQ(Player().TotalWithDrawCount, 1);
    game::DataManager::Instance()->Init();
    EXPECT_EQ(Player().Yuanbao, 20000) << "saved";
    EXPECT_FALSE(Player().PendingPayout.Waiting());
    EXPECT_EQ(Ledger(), (std::vector<std::string>{"review 12/1"}));
}

TEST_F(WithDrawViewTest, TheLifetimeCountStopsBeforeTheRulesAndTheVideo) {
    RemoveConfig("DailyWithDrawCount");
    Player().TotalWithDrawCount = 2;
    Player().Money = 10000;
    OpenGate();
    game::WithDrawView* view = OpenView();
    view->OnGetMoney(3);
    EXPECT_EQ(TipText(), Text("withdraw_countFull"));
    EXPECT_EQ(host->CallCount("playVideoAd"), 0);
}

TEST_F(WithDrawViewTest, AnUnboundPlayerIsSentToTheBindingFirst) {
    Player().BindWeChat = false;
    game::WithDrawView* view = OpenView();
    ASSERT_TRUE(world.Click("ui_withdraw/Window/GetMoneyBtn"));
    EXPECT_EQ(host->CallCount("playVideoAd"), 0);
    ASSERT_TRUE(Await([&] { return Player().BindWeChat; }));
    view->OnGetMoney(0);
    EXPECT_EQ(TipText(), Text("choose_money"));
}

}  // namespace
}  // namespace cashtest
