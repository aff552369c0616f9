// WeChat binding and withdrawal calls against the host and the game server.
#include "game/platform/we_chat_util.h"

#include "capture_server.h"
#include "devservices/fault.h"
#include "game/data/data_manager.h"
#include "game/platform/request.h"
#include "game/ui/tips_view.h"
#include "platform_fixture.h"

using devservices::Fault;
using game::WeChatUtil;

namespace {

class WeChatTest : public platformtest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        BuildTipsAndMask();
        util = WeChatUtil::Instance();
        ASSERT_NE(util, nullptr);
    }
    std::string Text(const char* key) const { return game::LocalizedText(key); }
    bool MaskUp() const { return game::Mask::Instance()->Showing(); }

    struct Actions {
        int success = 0;
        int fail = 0;
    };
    // Starts a payout of a tier code of the withdrawal table and waits until it
    // has ended (or failed to end).
    void Withdraw(int code, Actions& actions) {
        util->WithDraw(
            code, "", [&actions] { ++actions.success; }, [&actions] { ++actions.fail; });
        EXPECT_TRUE(Await([&] { return !util->WithdrawPending(); }));
    }

    WeChatUtil* util = nullptr;
};

}  // namespace

TEST_F(WeChatTest, BindingWithoutStoredIdsAsksTheHostForTheWeChatLoginFirst) {
    ConnectNow();
    ASSERT_TRUE(Player().OpenId.empty());
    EXPECT_FALSE(util->CheckWeChat());
    ASSERT_TRUE(Await([&] { return Player().BindWeChat; }));
    EXPECT_EQ(host->CallCount("wLogin"), 1);
    EXPECT_EQ(Player().OpenId, "desktop-open-id");
    EXPECT_EQ(Player().UserId, "desktop-user-id");
    EXPECT_EQ(TipText(), Text("BindedWeChat_Success"));
    EXPECT_TRUE(util->CheckWeChat());

    game::DataManager::Instance()->Init();  // saved
    EXPECT_TRUE(Player().BindWeChat);
    EXPECT_EQ(Player().OpenId, "desktop-open-id");
    // The server keeps the binding: a new session says so.
    Player().BindWeChat = false;
    ConnectNow();
    EXPECT_TRUE(Player().BindWeChat);
}

TEST_F(WeChatTest, StoredIdsBindWithoutANewWeChatLogin) {
    ConnectNow();
    Player().OpenId = "stored-open";
    Player().UserId = "stored-user";
    util->BindWeChat();
    ASSERT_TRUE(Await([&] { return Player().BindWeChat; }));
    EXPECT_EQ(host->CallCount("wLogin"), 0);
}

TEST_F(WeChatTest, FailedLoginOrRefusedBindingShowsTheFailureTip) {
    ConnectNow();
    // The WeChat app is missing: the host answers with an empty text.
    host->settings().wechatInstalled = false;
    util->BindWeChat();
    ASSERT_TRUE(Await([&] { return TipText() == Text("BindedWeChat_Fail"); }));
    EXPECT_TRUE(Player().OpenId.empty());

    // An answer that is not open id ":" user id keeps nothing either.
    game::TipsView::Instance()->TipsText->text.clear();
    util->BindWeChat();
    sdk->WLoginCallBack("no-colon-here");
    EXPECT_EQ(TipText(), Text("BindedWeChat_Fail"));
    EXPECT_TRUE(Player().OpenId.empty());
    Settle();

    // The server refuses: the ids are kept for the next try, the account stays unbound.
    host->settings().wechatInstalled = true;
    services_.SetFault("bindwechat", Fault::Refuse(7));
    game::TipsView::Instance()->TipsText->text.clear();
    util->BindWeChat();
    ASSERT_TRUE(Await([&] { return !TipText().empty(); }));
    EXPECT_EQ(TipText(), Text("BindedWeChat_Fail"));
    EXPECT_EQ(Player().OpenId, "desktop-open-id");
    EXPECT_FALSE(Player().BindWeChat);
}

TEST_F(WeChatTest, WithdrawalRefusedByTheVerdictSendsNothing) {
    ConnectNow();
    host->settings().withdrawCheatCode = 1;
    int64_t money = Player().Money;
    Actions actions;
    util->WithDraw(
        1, "cash", [&] { ++actions.success; }, [&] { ++actions.fail; });
    EXPECT_TRUE(MaskUp());
    ASSERT_TRUE(Await([&] { return !util->WithdrawPending(); }));
    EXPECT_FALSE(MaskUp());
    EXPECT_EQ(TipText(), Text("withdraw_failcode"));
    EXPECT_EQ(actions.success + actions.fail, 0);
    EXPECT_EQ(Player().Money, money);
    EXPECT_FALSE(world.log().ContainsError("id:withdraw"));
}

TEST_F(WeChatTest, WithdrawalRefusedByTheServerStillTakesItsCounts) {
    ConnectNow();
    BindNow();
    WatchVideos(1);
    Player().AdCoin = 500;  // the client's own idea; the server decides
    Player().TotalADCount = 500;
    Actions actions;
    Withdraw(301, actions);  // costs 100 ad coins
    EXPECT_EQ(actions.fail, 1);
    EXPECT_EQ(actions.success, 0);
    EXPECT_EQ(TipText(), Text("withdraw_fail"));
    EXPECT_FALSE(MaskUp());
    EXPECT_EQ(Player().AdCoin, 1);
    EXPECT_EQ(Player().TotalADCount, 1);
    game::DataManager::Instance()->Init();
    EXPECT_EQ(Player().AdCoin, 1) << "saved";
}

TEST_F(WeChatTest, PaidWithdrawalRunsTheSuccessActionOnceAndTheTierLimitHolds) {
    ConnectNow();
    BindNow();
    WatchVideos(4);
    Actions first;
    Withdraw(201, first);  // 3 ad coins
    EXPECT_EQ(first.success, 1);
    EXPECT_EQ(first.fail, 0);
    EXPECT_EQ(TipText(), Text("withdraw_success"));
    EXPECT_EQ(Player().AdCoin, 1);
    EXPECT_EQ(Player().TotalADCount, 4);

    // A repeated verdict from the host pays nothing more.
    sdk->WithDrawCheatCallBack("0");
    Settle();
    EXPECT_EQ(world.log().Count("id:withdraw"), 1);

    Actions once, twice;
    Withdraw(101, once);  // free, once only
    Withdraw(102, twice);
    EXPECT_EQ(once.success, 1);
    EXPECT_EQ(twice.fail, 1);
}

TEST_F(WeChatTest, WithoutAnAnswerThePayoutIsProcessingAndKeptNeverFailed) {
    ConnectNow();
    net->Timeout = 1;
    // The delayed answer never comes while the test runs: the transfer's time-out ends it.
    for (Fault fault : {Fault::Status(500), Fault::Delay(600000), Fault::Close(), Fault::Garbage()}) {
        services_.SetFault("withdraw", fault);
        Actions actions;
        Withdraw(101, actions);
        EXPECT_EQ(actions.fail, 0) << fault.ToString();
        EXPECT_EQ(actions.success, 0);
        EXPECT_FALSE(MaskUp());
        EXPECT_EQ(TipText(), Text("withdraw_processing"));
        EXPECT_TRUE(util->HasUnsettledPayout());
        const std::string key = Player().PendingPayout.requestKey;
        EXPECT_EQ(Player().PendingPayout.withdrawId, "101");
        Settle();

        // A new payout waits for the unsettled one, which is asked about again
        // under its own key; still no answer keeps it.
        Actions next;
        const int verdicts = host->CallCount("getWithDrawCheatStatus");
        util->WithDraw(102, "", [&next] { ++next.success; }, [&next] { ++next.fail; });
        EXPECT_EQ(TipText(), Text("withdraw_processing"));
        EXPECT_FALSE(MaskUp());
        EXPECT_EQ(host->CallCount("getWithDrawCheatStatus"), verdicts) << "no new payout started";
        EXPECT_TRUE(Await([&] { return !util->WithdrawPending(); }));
        EXPECT_EQ(Player().PendingPayout.requestKey, key);
        EXPECT_EQ(next.success + next.fail, 0);
        Player().PendingPayout = {};
        Settle();
    }
}

TEST_F(WeChatTest, ARefusedRequestWasNotCarriedOutAndIsForgotten) {
    ConnectNow();
    services_.SetFault("withdraw", Fault::Refuse(7));
    Actions actions;
    Withdraw(101, actions);
    EXPECT_EQ(actions.fail, 1);
    EXPECT_EQ(TipText(), Text("withdraw_fail"));
    EXPECT_FALSE(util->HasUnsettledPayout());
}

TEST_F(WeChatTest, PayoutInAuditModeFailsAtOnce) {
    sdk->SetInAudit(true);
    Actions actions;
    util->WithDraw(
        1, "cash", [&] { ++actions.success; }, [&] { ++actions.fail; });
    EXPECT_EQ(actions.fail, 1);
    EXPECT_FALSE(MaskUp());
    EXPECT_FALSE(util->WithdrawPending());
    EXPECT_EQ(TipText(), Text("withdraw_fail"));
    EXPECT_EQ(host->CallCount("getWithDrawCheatStatus"), 0);
    EXPECT_EQ(engine::WebRequests::ActiveCount(), 0);
}

TEST_F(WeChatTest, TierIdTravelsAsDecimalText) {
    platformtest::CaptureServer capture;
    net->Url = capture.Url();  // no session yet: the body goes in clear
    // The player's level goes with it: the server checks a tier's least level.
    Player().GameLevel = 37;
    util->WithDraw(12, "cash", nullptr, nullptr);
    ASSERT_TRUE(Await([&] { return capture.Count() == 1; }));
    EXPECT_EQ(capture.Last().path, "/withdraw");
    // The documented members as they were, then the payout's own key.
    const std::string body = capture.Last().body;
    const std::string documented =
        R"({"withdrawId":"12","withDrawType":"cash","gameLevel":37,"requestKey":")";
    ASSERT_EQ(body.substr(0, documented.size()), documented) << body;
    const std::string key = Player().PendingPayout.requestKey;
    EXPECT_FALSE(key.empty());
    EXPECT_EQ(body, documented + key + "\"}");
}
