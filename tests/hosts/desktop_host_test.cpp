/*
 * Drives the desktop host through the engine's host bridge and checks what it returns at once,
 * what it logs and what it sends back later. A call goes out through the fixture's Call, the host
 * holds back a delayed answer until simulated time has passed, and the answer then lands in the
 * fixture's got list. Time moves only when a test steps the world, so a delay can be checked to
 * the exact frame. Install swaps in a host with new settings but keeps the receiver and got, so a
 * test that installs in a loop clears got first.
 */
#include "hosts/desktop/desktop_host.h"

#include <gtest/gtest.h>

#include "engine/io/json.h"
#include "tests/hosts/host_fixture.h"

using engine::HostValue;
using hosts::AdKind;
using hosts::DesktopHostSettings;
using hosts::VideoOutcome;
using hoststest::DesktopHostTest;

namespace {

// The three numbers differ from one another, and so do the strings, so a getter wired to the wrong
// setting shows up as a mismatch. checkUpdate is false here because the default is true, which
// proves that the configured value is the one read.
DesktopHostSettings Configured() {
    DesktopHostSettings s;
    s.version = 7;
    s.appId = 42;
    s.subAppId = 3;
    s.gameId = "g-1";
    s.versionUrl = "http://127.0.0.1:9999/version";
    s.auditTime = "2031-02-03";
    s.checkUpdate = false;
    s.checkAudit = true;
    s.wechatInstalled = false;
    s.asCipherText = "c2VjcmV0Y2lwaGVy";
    return s;
}

}  // namespace

TEST_F(DesktopHostTest, ImmediateCallsAnswerTheirConfiguredValues) {
    Install(Configured());
    const std::pair<const char*, HostValue> cases[] = {
        {"getVersion", 7},
        {"getAppID", 42},
        {"getSubAppID", 3},
        {"getGameId", std::string("g-1")},
        {"getVersionURL", std::string("http://127.0.0.1:9999/version")},
        {"auditTime", std::string("2031-02-03")},
        {"checkUpdate", false},
        {"checkAudit", true},
        {"isWAppInstalled", false},
        {"getAs", std::string("c2VjcmV0Y2lwaGVy")},
    };
    // Each method is called once on a freshly installed host, so a call count other than 1 would
    // mean that calls are counted twice or under another name.
    for (const auto& [method, expected] : cases) {
        EXPECT_EQ(Call(method), expected) << method;
        EXPECT_EQ(host->CallCount(method), 1) << method;
    }
    EXPECT_TRUE(world.log().Contains("DesktopHost: call getVersion() -> 7"));
    EXPECT_TRUE(world.log().Contains("call getVersionURL() -> \"http://127.0.0.1:9999/version\""));
    EXPECT_FALSE(world.log().Contains("c2VjcmV0Y2lwaGVy")) << "the ciphertext stays out of the log";
    EXPECT_EQ(world.log().ErrorCount(), 0u);
}

// There is no Install here: SetUp has already installed a host with default settings, and those
// defaults are what this test pins down.
TEST_F(DesktopHostTest, DefaultsPointAtTheLocalServicesAndLetThePlayerIn) {
    EXPECT_EQ(Call("getVersionURL"), HostValue(std::string("http://127.0.0.1:18080/version")));
    // The audit date below is compared as text. That works because year-month-day strings with
    // leading zeros sort in date order.
    EXPECT_EQ(Call("checkUpdate"), HostValue(true));
    // A past audit date: the build is not in its review period.
    EXPECT_LT(engine::AsString(Call("auditTime")), std::string("2020-01-01"));
    // The cheat verdict is a delayed answer, so it is read from got after a second has run, not
    // from the result of the call. With default settings it is "0".
    Call("getLoginCheatStatus", {std::string("player-1")});
    world.RunSeconds(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].arg, "0");
}

// These calls only report something to the host. They return an empty value, their arguments are
// kept for LastArgs, and nothing is sent back.
TEST_F(DesktopHostTest, ReportsAreRecordedAndLoggedWithoutAnswers) {
    const std::pair<const char*, std::vector<HostValue>> cases[] = {
        {"clickLogin", {}},
        {"SDKRegister", {std::string("guid-1")}},
        {"SDKLogin", {std::string("guid-1")}},
        {"gameEntrance", {}},
        {"levelUp", {5}},
        {"getRedPocket", {1500.0f}},
        {"guide", {3}},
        {"uiEvent", {std::string("ui_task"), std::string("CloseBtn")}},
        {"showRecommendationList", {}},
    };
    for (const auto& [method, args] : cases) {
        EXPECT_EQ(Call(method, args), HostValue{}) << method;
        EXPECT_EQ(host->LastArgs(method), args) << method;
    }
    // Three seconds is longer than the one second in which other tests here see delayed answers,
    // so an answer wrongly queued by a report would have arrived by now.
    world.RunSeconds(3);
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(world.log().Contains("DesktopHost: call uiEvent(\"ui_task\", \"CloseBtn\")"));
    EXPECT_TRUE(world.log().Contains("DesktopHost: call getRedPocket(1500)"));
    EXPECT_EQ(world.log().ErrorCount(), 0u);
}

// A refused call must leave no trace beyond its error line: it returns an empty value, is not
// counted and queues no answer.
TEST_F(DesktopHostTest, UnknownMethodsAndWrongArgumentsAreErrorsWithEmptyResults) {
    EXPECT_EQ(Call("noSuchMethod", {1}), HostValue{});
    EXPECT_TRUE(world.log().ContainsError("DesktopHost: unknown method noSuchMethod(1)"));
    // The text "1" is not converted to the number 1. The argument types must match exactly, and so
    // must their number, as the next two calls show with no argument and with one of two.
    EXPECT_EQ(Call("playVideoAd", {std::string("1")}), HostValue{});
    EXPECT_EQ(Call("playVideoAd"), HostValue{});
    EXPECT_EQ(Call("uiEvent", {std::string("ui_task")}), HostValue{});
    EXPECT_TRUE(world.log().ContainsError("playVideoAd takes (int), refused call with (\"1\")"));
    EXPECT_EQ(host->PendingAnswers(), 0u);
    EXPECT_EQ(host->CallCount("playVideoAd"), 0);
    world.RunSeconds(3);
    EXPECT_TRUE(got.empty());
}

// Three requests made in the same frame share one delay, so their answers come due in the same
// frame and must arrive in the order of the calls.
TEST_F(DesktopHostTest, VerdictsAndWeChatLoginArriveLaterWithTheirConfiguredAnswers) {
    DesktopHostSettings s;
    s.loginCheatCode = 3;
    s.withdrawCheatCode = 0;
    s.wechatOpenId = "oOpenId123456";
    s.wechatUserId = "uUserId987654";
    s.answerSeconds = 0.5;
    Install(s);
    Call("getLoginCheatStatus", {std::string("player-1")});
    Call("getWithDrawCheatStatus");
    Call("wLogin");
    EXPECT_EQ(engine::HostBridge::PendingCount(), 0u) << "nothing is answered inside the call";
    // At 60 frames a second, 0.5 seconds is 30 frames. After 29 steps nothing may have arrived,
    // and the 30th must bring the answers. The same pattern of one frame short, then one more, is
    // used for the ad timings below.
    world.Step(Frames(0.5) - 1);
    EXPECT_TRUE(got.empty());
    world.Step();
    using Answer = std::pair<std::string, std::string>;
    EXPECT_EQ(Answers(), (std::vector<Answer>{{"LoginCheatCallBack", "3"},
                                              {"WithDrawCheatCallBack", "0"},
                                              {"WLoginCallBack", "oOpenId123456:uUserId987654"}}));
    // A verdict is logged in full, but the login ids are masked one by one, keeping the first
    // three and last two characters: oOpenId123456 becomes oOp***56.
    EXPECT_TRUE(world.log().Contains("answer SDKManager.LoginCheatCallBack(\"3\")"));
    EXPECT_TRUE(world.log().Contains("answer SDKManager.WLoginCallBack(\"oOp***56:uUs***54\")"));
    EXPECT_FALSE(world.log().Contains("oOpenId123456")) << "WeChat ids are logged masked";
}

// Login needs an open id, a user id and an installed app. Each case takes away one of the three
// and leaves the other two in place, so no condition can hide behind another. Failure is still an
// answer, with empty text, so a waiting caller is not left hanging.
TEST_F(DesktopHostTest, WeChatLoginFailsWithAnEmptyAnswer) {
    struct Case {
        const char* what;
        std::string openId, userId;
        bool installed;
    };
    const Case cases[] = {{"no open id", "", "u1", true},
                          {"no user id", "o1", "", true},
                          {"app not installed", "o1", "u1", false}};
    // Reinstalling replaces the host but does not register the receiver's handlers again.
    // Otherwise one answer would be recorded several times and the size check would fail from the
    // second case on.
    for (const auto& c : cases) {
        got.clear();
        DesktopHostSettings s;
        s.wechatOpenId = c.openId;
        s.wechatUserId = c.userId;
        s.wechatInstalled = c.installed;
        Install(s);
        Call("wLogin");
        world.RunSeconds(1);
        ASSERT_EQ(got.size(), 1u) << c.what;
        EXPECT_EQ(got[0].arg, "") << c.what;
    }
}

TEST_F(DesktopHostTest, ARewardedVideoIsAnsweredAfterItsTimeAndNotBefore) {
    DesktopHostSettings s;
    s.videoSeconds = 2.0;
    Install(s);
    Call("playVideoAd", {1});
    ASSERT_TRUE(host->CurrentAd());
    EXPECT_EQ(host->CurrentAd()->kind, AdKind::RewardedVideo);
    EXPECT_EQ(host->CurrentAd()->adType, 1);
    world.Step(Frames(2.0) - 1);
    EXPECT_TRUE(got.empty());
    ASSERT_TRUE(host->CurrentAd());
    // After 119 of 120 frames one frame's time is left. The tolerance absorbs the rounding that
    // builds up when many small frame times are subtracted.
    EXPECT_NEAR(host->CurrentAd()->secondsLeft, 1.0 / 60, 1e-4);
    world.Step();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].callback, "PlayVideoCallBack");
    EXPECT_FALSE(host->CurrentAd());

    auto record = engine::json::Parse(got[0].arg);
    ASSERT_TRUE(record && record->is_object()) << got[0].arg;
    // Names are collected in the order in which the record holds them, and the expected list is
    // not alphabetical, so this checks the order of the fields as well as their presence.
    std::vector<std::string> names;
    for (const auto& [name, value] : record->items()) names.push_back(name);
    const std::vector<std::string> expected = {"a_networkFirmId",
                                               "a_adSourceId",
                                               "a_adSourceIndex",
                                               "a_ecpm",
                                               "a_headerBiddingAdSource",
                                               "a_showId",
                                               "a_publisherRevenue",
                                               "a_currency",
                                               "a_country",
                                               "a_placementId",
                                               "a_adFormat",
                                               "a_ecpmPrecision",
                                               "a_adNetworkType",
                                               "a_networkPlacementId",
                                               "a_ecpmLevel",
                                               "a_segmentId",
                                               "a_scenarioId",
                                               "a_scenarioRewardName",
                                               "a_scenarioRewardNumber",
                                               "a_subChannel",
                                               "a_channel",
                                               "a_customRule"};
    EXPECT_EQ(names, expected);
    // The ad type passed to playVideoAd comes back as the scenario id, which is how an answer can
    // be matched to its request.
    EXPECT_EQ((*record)["a_scenarioId"], 1);
    EXPECT_FALSE((*record)["a_showId"].get<std::string>().empty());
    // The price is carried as text in the record, so it is converted before being held against the
    // configured range, both ends included.
    double ecpm = std::stod((*record)["a_ecpm"].get<std::string>());
    EXPECT_GE(ecpm, s.revenue.ecpmMin);
    EXPECT_LE(ecpm, s.revenue.ecpmMax);

    EXPECT_TRUE(world.log().Contains("DesktopHost: call playVideoAd(1)"));
    EXPECT_TRUE(world.log().Contains("DesktopHost: answer SDKManager.PlayVideoCallBack(\"{"));
    world.RunSeconds(3);
    EXPECT_EQ(got.size(), 1u) << "one answer per request";
}

// A failing video never shows an ad and answers after the shorter fail time. A cancelled one is
// shown and runs its full time. The last two cases configure "complete" and override it, so they
// pass only if the one-time outcome wins over the settings.
TEST_F(DesktopHostTest, FailedVideosAnswerEmptyTextAndCancelledOnesSaySo) {
    struct Case {
        const char* configured;
        std::optional<VideoOutcome> next;
        double answeredAfter;
        bool shown;
        const char* answer;
    };
    // videoSeconds 2, videoFailSeconds 0.5
    const Case cases[] = {{"fail", std::nullopt, 0.5, false, ""},
                          {"cancel", std::nullopt, 2.0, true, "cancel"},
                          {"complete", VideoOutcome::Fail, 0.5, false, ""},
                          {"complete", VideoOutcome::Cancel, 2.0, true, "cancel"}};
    for (const auto& c : cases) {
        got.clear();
        DesktopHostSettings s;
        s.videoOutcome = c.configured;
        Install(s);
        // This has to come after Install, because the outcome is set on the host object and a new
        // host would not know of it.
        if (c.next) host->SetNextVideoOutcome(*c.next);
        Call("playVideoAd", {4});
        EXPECT_EQ(host->CurrentAd().has_value(), c.shown) << c.configured;
        world.Step(Frames(c.answeredAfter) - 1);
        EXPECT_TRUE(got.empty()) << c.configured;
        world.Step();
        ASSERT_EQ(got.size(), 1u) << c.configured;
        EXPECT_EQ(got[0].callback, "PlayVideoCallBack");
        EXPECT_EQ(got[0].arg, c.answer) << c.configured;
    }
}

TEST_F(DesktopHostTest, TheNextVideoOutcomeAppliesOnce) {
    host->SetNextVideoOutcome(VideoOutcome::Cancel);
    Call("playVideoAd", {1});
    // The default video lasts 2 seconds, so 2.5 lets the first one finish before the second
    // request, which would otherwise replace it.
    world.RunSeconds(2.5);
    Call("playVideoAd", {1});
    world.RunSeconds(2.5);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].arg, hosts::DesktopHost::kVideoCancelledAnswer);
    EXPECT_NE(got[1].arg, hosts::DesktopHost::kVideoCancelledAnswer) << "the second video follows the settings again";
}

// The second request starts its own full time and does not inherit what was left of the first. The
// first video would have answered one second into the wait below, so an empty list after 119
// frames shows that its answer is gone.
TEST_F(DesktopHostTest, ASecondVideoRequestReplacesTheFirst) {
    Call("playVideoAd", {1});
    world.RunSeconds(1.0);
    Call("playVideoAd", {2});
    world.Step(Frames(2.0) - 1);
    EXPECT_TRUE(got.empty()) << "the first video's answer is dropped";
    world.Step();
    ASSERT_EQ(got.size(), 1u);
    auto record = engine::json::Parse(got[0].arg);
    ASSERT_TRUE(record);
    // Scenario id 2 identifies the second request as the one answered.
    EXPECT_EQ((*record)["a_scenarioId"], 2);
    world.RunSeconds(3);
    EXPECT_EQ(got.size(), 1u);
}

// For a full-screen ad the answer tells whether it was skipped: "true" means skipped, not success.
TEST_F(DesktopHostTest, FullScreenAndInterstitialAdsEndAfterTheirTime) {
    struct Case {
        bool skipped;
        const char* answer;
    };
    for (const Case c : {Case{false, "false"}, Case{true, "true"}}) {
        got.clear();
        DesktopHostSettings s;
        s.fullScreenSeconds = 1.5;
        s.fullScreenSkipped = c.skipped;
        Install(s);
        Call("playFullScreen");
        ASSERT_TRUE(host->CurrentAd());
        EXPECT_EQ(host->CurrentAd()->kind, AdKind::FullScreen);
        world.Step(Frames(1.5) - 1);
        EXPECT_TRUE(got.empty());
        world.Step();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].callback, "PlayFullScreenCallBack");
        EXPECT_EQ(got[0].arg, c.answer);
    }

    // An interstitial can be set to send no callback. The ad must still end on time in that case,
    // so the absence of an ad is checked for both settings and the callback for one.
    for (bool answers : {true, false}) {
        got.clear();
        DesktopHostSettings s;
        s.interstitialSeconds = 1.0;
        s.interstitialAnswers = answers;
        Install(s);
        Call("showInteractionAd");
        EXPECT_EQ(host->CurrentAd()->kind, AdKind::Interstitial);
        world.RunSeconds(1.0);
        EXPECT_FALSE(host->CurrentAd());
        ASSERT_EQ(got.size(), answers ? 1u : 0u);
        if (answers) {
            EXPECT_EQ(got[0].callback, "PlayInteractionCallBack");
        }
    }
}

// Ending an ad by hand removes it at once but leaves its answer for the next frame, just as when
// its time runs out, so game code is never called back from inside the button's handler.
TEST_F(DesktopHostTest, OverlayButtonsEndTheAdShowing) {
    EXPECT_FALSE(host->CompleteCurrentAd()) << "no ad showing";

    Call("playVideoAd", {5});
    world.RunSeconds(0.5);
    EXPECT_TRUE(host->CompleteCurrentAd());
    EXPECT_TRUE(got.empty()) << "the answer waits for the next frame";
    world.Step();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0].arg, "");

    Call("playVideoAd", {5});
    world.Step();
    EXPECT_TRUE(host->CancelCurrentAd());
    world.Step();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].arg, hosts::DesktopHost::kVideoCancelledAnswer);

    // Ads of different kinds stack, unlike two videos, where the later one replaces the earlier.
    // The full-screen ad stays underneath, and the buttons act on the top one: the first skip ends
    // the video and the second reaches the full-screen ad.
    Call("playFullScreen");
    Call("playVideoAd", {6});
    EXPECT_EQ(host->CurrentAd()->kind, AdKind::RewardedVideo) << "the latest ad is on top";
    EXPECT_TRUE(host->SkipCurrentAd());
    EXPECT_EQ(host->CurrentAd()->kind, AdKind::FullScreen);
    EXPECT_TRUE(host->SkipCurrentAd());
    world.Step();
    ASSERT_EQ(got.size(), 4u);
    using Answer = std::pair<std::string, std::string>;
    EXPECT_EQ(Answer(got[2].callback, got[2].arg), Answer("PlayVideoCallBack", "cancel")) << "skipped is closed early";
    EXPECT_EQ(Answer(got[3].callback, got[3].arg), Answer("PlayFullScreenCallBack", "true"));
    EXPECT_EQ(host->PendingAnswers(), 0u);
    // This runs well past the video's own two seconds, so a timer left behind by an ad ended by
    // hand would have fired and added a fifth answer.
    world.RunSeconds(4);
    EXPECT_EQ(got.size(), 4u) << "an ad ended by hand is not answered again";
}

// With a time of zero the answer is already due during the call. It must still wait for a step, so
// callers can rely on the callback never running before playVideoAd returns.
TEST_F(DesktopHostTest, EvenAZeroSecondAdAnswersOnlyAtTheNextFrame) {
    DesktopHostSettings s;
    s.videoSeconds = 0;
    Install(s);
    Call("playVideoAd", {1});
    EXPECT_EQ(engine::HostBridge::PendingCount(), 0u);
    world.Step();
    EXPECT_EQ(got.size(), 1u);
}

// The two ads have separate states, so closing the feed ad must leave the banner showing.
TEST_F(DesktopHostTest, FeedAndBannerAdsFollowShowAndClose) {
    Call("showFeedAd");
    Call("showBannerAd");
    EXPECT_TRUE(host->FeedAdShowing());
    EXPECT_TRUE(host->BannerAdShowing());
    Call("closeFeedAd");
    EXPECT_FALSE(host->FeedAdShowing());
    EXPECT_TRUE(host->BannerAdShowing());
    Call("closeBannerAd");
    EXPECT_FALSE(host->BannerAdShowing());
    world.RunSeconds(3);
    EXPECT_TRUE(got.empty()) << "feed and banner ads send no callbacks";
}

// The generator needs neither a world nor a host, so this test does without the fixture.
TEST(DesktopHostRevenue, TheSameSeedRepeatsTheSameRecords) {
    hosts::AdRevenueSettings s;
    s.seed = 99;
    hosts::AdRevenueGenerator a(s), b(s);
    // Comparing three records in a row checks that the generators stay in step as they advance,
    // not merely that they start alike. Whole records are compared as written JSON, so a
    // difference in any written field counts.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(engine::json::Write(a.Next(s, 1)), engine::json::Write(b.Next(s, 1)));
    // The copy differs in its seed alone, so a different show id cannot come from another setting.
    hosts::AdRevenueSettings other = s;
    other.seed = 100;
    hosts::AdRevenueGenerator c(other);
    EXPECT_NE(a.Next(s, 1).a_showId, c.Next(other, 1).a_showId);
}
