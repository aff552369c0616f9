/*
 * Drives SDKManager's ad, audit and login calls against a desktop host whose answers arrive as
 * world time runs, and checks what the game makes of them. A test makes a request, steps the world
 * or sends an answer by hand, then reads the outcome from the player's counters, the tip text, the
 * mask and the log. Reports for the game server end up in a local capture server, whose recorded
 * bodies are inspected. The video cool-down is kept in DataManager and outlasts a video, so loops
 * that play one video after another clear it in each pass.
 */
#include "game/platform/sdk_manager.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/host/host_bridge.h"
#include "engine/io/prefs.h"
#include "game/data/data_manager.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/table_manager.h"
#include "game/scenes/main_scene.h"
#include "game/scenes/services.h"
#include "game/ui/tips_view.h"
#include "game/ui/ui_manager.h"
#include "hosts/desktop/desktop_host.h"
#include "tests/support/test_world.h"
#include "capture_server.h"
#include "platform_fixture.h"

using namespace game;

namespace {

class SdkTest : public platformtest::PlatformTest {
protected:
    bool WithMainScene() const override { return true; }
    void SetUp() override {
        PlatformTest::SetUp();
        // The waits in the tests are measured against this length: 0.5 s is still inside the
        // video, 1.5 s is past its end.
        host->settings().videoSeconds = 1.0;
        // No session: the reports go out in clear, to a server that records them.
        net->Url = capture.Url();
    }
    // Waits until no request is pending, so that a report still on its way is counted. The list
    // holds everything received since the test began, so a caller that sends several reports has
    // to compare sizes.
    std::vector<std::string> Reports() {
        Await([&] { return net->PendingRequests() == 0; });
        return capture.Bodies();
    }

    PlayerData& Player() { return DataManager::Instance()->PlayerData(); }
    std::string TipText() { return TipsView::Instance()->TipsText->text; }

    // Built together with the fixture, so its address is ready when SetUp points the net at it.
    platformtest::CaptureServer capture{R"({"status":"success","msg":"{}"})"};
};

}  // namespace

TEST_F(SdkTest, CoolDownRefusesTheVideoWithTheSecondsLeftRoundedUp) {
    struct Case {
        float left;
        // Rounding to the nearest second would give 0 and 2 here; rounding up gives 1 and 3, so
        // the tip does not promise a video too early.
        const char* seconds;
    } cases[] = {{0.4f, "1"}, {2.1f, "3"}};
    for (auto c : cases) {
        DataManager::Instance()->SetADCDTimes(c.left);
        bool granted = false;
        sdk->PlayVideoAd(AdType::DoubleMoney, [&] { granted = true; });
        // The refusal comes before the host is asked, so the count is still zero after both cases.
        EXPECT_EQ(host->CallCount("playVideoAd"), 0);
        EXPECT_NE(TipText().find(c.seconds), std::string::npos) << TipText();
        EXPECT_FALSE(sdk->VideoPending());
    }
    // The same request passes once the time is zero, which shows that the cool-down alone held it
    // back.
    DataManager::Instance()->SetADCDTimes(0);
    sdk->PlayVideoAd(AdType::DoubleMoney, [] {});
    EXPECT_EQ(host->CallCount("playVideoAd"), 1);
}

TEST_F(SdkTest, CompletedVideoGrantsOnceCountsReportsAndRestartsTheCoolDown) {
    int granted = 0;
    int videosBefore = Player().videoNum;
    sdk->PlayVideoAd(AdType::DoubleMoney, [&] { ++granted; });
    EXPECT_TRUE(Mask::Instance()->Showing());
    world.RunSeconds(0.5f);
    EXPECT_EQ(granted, 0) << "the host answers after the video's length";
    world.RunSeconds(1.0f);
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(Mask::Instance()->Showing());
    EXPECT_EQ(Player().videoNum, videosBefore + 1);
    std::vector<std::string> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("\"adType\":1"), std::string::npos);
    // The brace straight after the colon matters: the revenue record must be nested as an object,
    // not sent as quoted text.
    EXPECT_NE(reports[0].find("\"aAdInfo\":{\"a_networkFirmId\""), std::string::npos);
    // Only a lower bound is checked, because world time has gone on since the completion restarted
    // the cool-down.
    EXPECT_GT(DataManager::Instance()->ADCDTimes(), 2.f);
    EXPECT_TRUE(world.log().Contains("reward video success"));

    // A duplicate completion from the host does nothing.
    host->SendAnswer("PlayVideoCallBack", "{}");
    // A frame is run before the check, so that an answer still waiting for delivery cannot go
    // unnoticed.
    world.Step();
    EXPECT_EQ(granted, 1);
}

TEST_F(SdkTest, WithdrawalPlacementReportsDailyBenefitAndIsNotCounted) {
    int before = Player().TotalADCount;
    sdk->PlayVideoAd(AdType::WithDraw, [] {});
    world.RunSeconds(1.5f);
    std::vector<std::string> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    // The report is sent as for other videos but with type 2, where DoubleMoney has 1; only the
    // total count is left alone.
    EXPECT_NE(reports[0].find("\"adType\":2"), std::string::npos);
    EXPECT_EQ(Player().TotalADCount, before);
}

// Neither pays; a failed video says it could not load, a cancelled one that
// it was not watched to the end.
TEST_F(SdkTest, FailedOrCancelledVideoGrantsNothingAndSaysWhich) {
    const struct {
        hosts::VideoOutcome outcome;
        const char* key;
    } cases[] = {{hosts::VideoOutcome::Fail, "rewardadfail"}, {hosts::VideoOutcome::Cancel, "rewardadcancel"}};
    for (const auto& c : cases) {
        // A cool-down still running would refuse the request, and the tip would then speak of
        // seconds instead of the outcome.
        DataManager::Instance()->SetADCDTimes(0);
        host->SetNextVideoOutcome(c.outcome);
        bool granted = false;
        sdk->PlayVideoAd(AdType::FreeEnergy, [&] { granted = true; });
        world.RunSeconds(2.1f);
        EXPECT_FALSE(granted);
        EXPECT_FALSE(Mask::Instance()->Showing());
        EXPECT_TRUE(Reports().empty());
        // Both outcomes log the same words, so the tip is what tells them apart.
        EXPECT_TRUE(world.log().Contains("reward video fail"));
        EXPECT_EQ(TipsView::Instance()->TipsText->text, LocalizationManager::Instance()->GetString(c.key))
            << c.key;
    }
}

TEST_F(SdkTest, AVideoAnswerCountsOnlyWhileAVideoIsPendingAndOnce) {
    // Answers sent ahead of the host's own, which then finds nothing pending.
    struct Case {
        const char* what;
        bool pending;
        std::string answer;
        // Whether the first answer pays. An unusable answer pays nothing but still ends the
        // pending video, so the host's own good answer cannot pay later either. The revenue figure
        // must be text: "12.5" is taken, while the number 12.5 spoils the record.
        bool counted;
    } cases[] = {
        {"no video asked for", false, "{}", false},
        {"a revenue record", true, R"({"a_ecpm":"12.5"})", true},
        {"an empty record", true, "{}", true},
        {"not JSON", true, "reward!", false},
        {"not a record", true, "[1,2]", false},
        {"a member of the wrong type", true, R"({"a_ecpm":12.5})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A pass that counts restarts the cool-down, which would refuse the video of the next
        // pass.
        DataManager::Instance()->SetADCDTimes(0);
        int granted = 0;
        // Counters and captured reports add up over the passes, so each pass compares with its own
        // starting values.
        int videos = Player().videoNum;
        int total = Player().TotalADCount;
        size_t reports = Reports().size();
        if (c.pending) sdk->PlayVideoAd(AdType::DoubleMoney, [&] { ++granted; });
        host->SendAnswer("PlayVideoCallBack", c.answer);
        host->SendAnswer("PlayVideoCallBack", c.answer);  // a duplicate
        world.RunSeconds(1.5f);  // and the host's own answer
        EXPECT_EQ(granted, c.counted ? 1 : 0);
        EXPECT_EQ(Player().videoNum, videos + (c.counted ? 1 : 0));
        EXPECT_EQ(Player().TotalADCount, total + (c.counted ? 1 : 0));
        EXPECT_EQ(Reports().size(), reports + (c.counted ? 1 : 0));
        EXPECT_FALSE(sdk->VideoPending());
        EXPECT_FALSE(Mask::Instance()->Showing());
        // Every case leaves at least one answer with nothing to belong to, the duplicate if no
        // other, so the error is expected even where the video paid.
        EXPECT_TRUE(world.log().ContainsError("reward video answer with no video pending; ignored"));
    }
}

TEST_F(SdkTest, ASecondRequestReplacesTheFirstCallback) {
    int first = 0, second = 0;
    sdk->PlayVideoAd(AdType::DoubleMoney, [&] { ++first; });
    // The cool-down starts when a video completes, not when it is asked for, so this request is
    // accepted while the first is pending. The first callback is dropped without being called.
    sdk->PlayVideoAd(AdType::Roulette, [&] { ++second; });
    world.RunSeconds(2.f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(SdkTest, FeedAdRevealsAfterTheConfiguredDelayAndClosesOnce) {
    bool before = false, after = false;
    sdk->PlayFeedAd([&] { before = true; }, [&] { after = true; });
    EXPECT_TRUE(before);
    EXPECT_TRUE(host->FeedAdShowing());
    // The two waits enclose the delay: 2.3 s is short of 2.5 s, and 2.3 + 0.3 = 2.6 s is past it.
    world.RunSeconds(2.3f);
    EXPECT_FALSE(after);
    world.RunSeconds(0.3f);
    EXPECT_TRUE(after) << "the default delay is 2.5 s";
    sdk->CloseFeedAd();
    // The second close finds no feed ad open and does not reach the host, so the count stays at
    // one.
    sdk->CloseFeedAd();
    EXPECT_EQ(host->CallCount("closeFeedAd"), 1);
    EXPECT_FALSE(host->FeedAdShowing());
}

TEST_F(SdkTest, TipsPageDisablesSureAndHidesCloseUntilTheFeedAdDelay) {
    auto* ui = UIManager::Instance();
    world.Step();  // the hub opens its first panels on its first update
    ui->ShowUI("ui_tipsView", {std::string("你好")});
    auto* page = static_cast<TipsPage*>(ui->CurrentUI());
    EXPECT_EQ(page->DesLabel->text, "你好");
    EXPECT_FALSE(page->SureBtn->interactable);
    EXPECT_FALSE(page->CloseBtn->gameObject()->activeSelf());
    world.RunSeconds(2.6f);
    EXPECT_TRUE(page->SureBtn->interactable);
    EXPECT_TRUE(page->CloseBtn->gameObject()->activeSelf());
    ASSERT_TRUE(world.Click("ui_tipsView/Window/SureBtn"));
    // Closing hides the page without destroying it, so the pointer can still be used here.
    EXPECT_NE(ui->CurrentUI(), page);
    EXPECT_FALSE(page->gameObject()->activeSelf());
}

TEST_F(SdkTest, AuditModeFromTheStoredVerdictOrTheHostsDate) {
    struct Case {
        int stored;  // -1: no stored verdict
        int daysAhead;
        // A stored verdict wins over the date in both directions: 0 holds although the date is
        // ahead, 1 although it is past. Without one, a date ahead means audit, and today's date no
        // longer does.
        bool audit;
    } cases[] = {{0, 1, false}, {1, -5, true}, {-1, 1, true}, {-1, 0, false}};
    for (auto c : cases) {
        // Removes the verdict of the previous pass, which would otherwise decide the cases that
        // have none.
        engine::PlayerPrefs::DeleteKey("InAudit_tovk");
        if (c.stored >= 0) engine::PlayerPrefs::SetInt("InAudit_tovk", c.stored);
        host->settings().auditTime = engine::Clock::Now().AddDays(c.daysAhead).ToString("yyyy-MM-dd");
        sdk->SetInAudit(false);
        sdk->CheckAuditTime();
        EXPECT_EQ(sdk->InAudit(), c.audit) << c.stored << " " << c.daysAhead;
    }
}

TEST_F(SdkTest, FullScreenSkipIsTheExactWordTrue) {
    std::vector<bool> skips;
    sdk->PlayFullScreenAd([&](bool skip) { skips.push_back(skip); });
    host->SendAnswer("PlayFullScreenCallBack", "TRUE");
    world.Step();
    sdk->PlayFullScreenAd([&](bool skip) { skips.push_back(skip); });
    host->SendAnswer("PlayFullScreenCallBack", "true");
    world.Step();
    EXPECT_EQ(skips, (std::vector<bool>{false, true}));
}

TEST_F(SdkTest, LoginVerdictReachesItsReceiverOnceAndGarbageIsARefusal) {
    std::vector<int> codes;
    sdk->GetLoginCheatStatus([&](int code) { codes.push_back(code); }, "player");
    world.RunSeconds(0.5f);
    // Whichever verdict comes first, the host's own or this one, uses up the receiver, so a single
    // 0 is recorded.
    host->SendAnswer("LoginCheatCallBack", "0");
    world.Step();
    sdk->GetLoginCheatStatus([&](int code) { codes.push_back(code); }, "player");
    // Sent without running the world first, to get ahead of the host's own verdict. Text that is
    // not a number reaches the receiver as -1.
    host->SendAnswer("LoginCheatCallBack", "abc");
    world.Step();
    EXPECT_EQ(codes, (std::vector<int>{0, -1}));
}
