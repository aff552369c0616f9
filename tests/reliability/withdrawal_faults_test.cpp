// Every way the dev game server can fail a withdrawal, over real HTTP: a
// refusal fails the payout with the failure tip and the failure action, once;
// no answer leaves it processing and kept for the next call; either way the
// input mask comes down, the money stays, and the next withdrawal is paid.
#include <gtest/gtest.h>

#include "devservices/fault.h"
#include "game/platform/request.h"
#include "game/platform/we_chat_util.h"
#include "game/ui/tips_view.h"
#include "tests/game/platform/platform_fixture.h"

namespace {

using devservices::Fault;

class WithdrawalFaultTest : public platformtest::PlatformTest,
                            public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        BuildTipsAndMask();
        util = game::WeChatUtil::Instance();
        ASSERT_NE(util, nullptr);
        net->Timeout = 1;  // a delayed answer past this is a time-out
    }
    void TearDown() override { PlatformTest::TearDown(); }

    struct Outcome {
        int success = 0;
        int fail = 0;
    };
    Outcome Withdraw(int code) {
        Outcome o;
        util->WithDraw(
            code, "", [&o] { ++o.success; }, [&o] { ++o.fail; });
        EXPECT_TRUE(Await([&] { return !util->WithdrawPending(); }));
        Settle();
        return o;
    }

    game::WeChatUtil* util = nullptr;
};

TEST_P(WithdrawalFaultTest, FailsOrStaysProcessingAsTheAnswerSaysThenTheNextIsPaid) {
    ConnectNow();
    BindNow();
    WatchVideos(4);
    const int64_t money = Player().Money;
    const Fault fault = *Fault::Parse(GetParam());
    ASSERT_TRUE(services_.SetFault("withdraw", fault));

    Outcome first = Withdraw(201);
    EXPECT_EQ(first.success, 0);
    EXPECT_FALSE(game::Mask::Instance()->Showing());
    EXPECT_EQ(Player().Money, money);
    EXPECT_GT(world.log().ErrorCount(), 0u) << "a failed payout leaves a log line";
    if (fault.kind == Fault::Kind::Refuse) {
        // The server refused the request: it was not carried out.
        EXPECT_EQ(first.fail, 1);
        EXPECT_EQ(TipText(), game::LocalizedText("withdraw_fail"));
        EXPECT_FALSE(util->HasUnsettledPayout());
    } else {
        // No answer: it may have been paid, so it is processing, never failed.
        EXPECT_EQ(first.fail, 0);
        EXPECT_EQ(TipText(), game::LocalizedText("withdraw_processing"));
        EXPECT_TRUE(util->HasUnsettledPayout());
    }

    services_.ClearFaults();
    if (util->HasUnsettledPayout()) {
        // The next press settles the kept payout first.
        Withdraw(201);
        EXPECT_FALSE(util->HasUnsettledPayout()) << "after " << GetParam();
        EXPECT_EQ(TipText(), game::LocalizedText("withdraw_success"));
    }
    Outcome paid = Withdraw(201);
    EXPECT_EQ(paid.success, 1) << "after " << GetParam();
    EXPECT_EQ(paid.fail, 0);
    EXPECT_EQ(TipText(), game::LocalizedText("withdraw_success"));
}

// "status:500" and a delay past the time-out are covered beside the client.
INSTANTIATE_TEST_SUITE_P(Faults, WithdrawalFaultTest,
                         ::testing::Values("close", "refuse", "refuse:3", "garbage", "badjson",
                                           "status:404", "status:502", "delay:1500,garbage",
                                           "delay:300,close"),
                         [](const auto& info) {
                             std::string name;
                             for (char c : std::string(info.param))
                                 name += std::isalnum(c) ? c : '_';
                             return name;
                         });

TEST_F(WithdrawalFaultTest, AnAnswerDelayedWithinTheTimeOutIsPaid) {
    ConnectNow();
    BindNow();
    WatchVideos(4);
    // The answer is waited for with the game's time standing still; the
    // transfer's own time-out (5 s of wall time) is far off.
    net->Timeout = 5;
    ASSERT_TRUE(services_.SetFault("withdraw", Fault::Delay(300)));
    Outcome paid = Withdraw(201);
    EXPECT_EQ(paid.success, 1);
    EXPECT_EQ(TipText(), game::LocalizedText("withdraw_success"));
}

}  // namespace
