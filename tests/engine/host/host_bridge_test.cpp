/*
 * Exercises the two directions of the bridge between the engine and its host. Calls go straight to
 * the installed Host and return a HostValue, while messages from the host are queued by
 * PostCallback and reach the dispatcher only when DeliverPending runs. Host, dispatcher and queue
 * belong to HostBridge as a whole and not to an object, so the fixture resets them around each
 * test. Failures on either side are expected as captured log lines, not as exceptions.
 */
#include "engine/host/host_bridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <thread>

#include "engine/sys/log.h"

using engine::HostBridge;
using engine::HostValue;

namespace {

// Answers calls from a table and records what it was asked.
class TableHost : public engine::Host {
public:
    // Methods without an entry answer with an empty HostValue, the same as a host method that
    // returns nothing.
    std::map<std::string, HostValue> answers;
    std::vector<std::pair<std::string, std::vector<HostValue>>> calls;
    double updated = 0;

    HostValue Call(const std::string& method, const std::vector<HostValue>& args) override {
        // Recorded before anything else, so a call that throws is listed too. "playVideoAd" posts
        // its message from inside the call, as a host that answers at once would.
        calls.emplace_back(method, args);
        if (method == "explode") throw std::runtime_error("host fault");
        if (method == "playVideoAd")
            HostBridge::PostCallback("SDKManager", "PlayVideoCallBack", "");
        auto it = answers.find(method);
        return it == answers.end() ? HostValue{} : it->second;
    }
    // Posts one message per update, which lets a test see that messages from the update go through
    // the same queue.
    void Update(double dt) override {
        updated += dt;
        HostBridge::PostCallback("SDKManager", "PlayFullScreenCallBack", "false");
    }
};

using Received = std::vector<std::string>;

class HostBridgeTest : public ::testing::Test {
protected:
    // Reset on both sides: before, so nothing is left from an earlier test, and after, because the
    // dispatchers capture the fixture or locals of the test and must not stay installed once those
    // are gone.
    void SetUp() override { HostBridge::Reset(); }
    void TearDown() override { HostBridge::Reset(); }

    // Installs a dispatcher that records "object.method(arg)" and knows only
    // the objects in `known`.
    void Record(std::vector<std::string> known = {"SDKManager"}) {
        // The list is captured by value because the dispatcher is called long after Record has
        // returned.
        HostBridge::SetDispatcher([this, known](const std::string& object,
                                                const std::string& method, const std::string& arg) {
            // False tells the bridge that nobody took the message, which it then logs.
            if (std::find(known.begin(), known.end(), object) == known.end()) return false;
            received_.push_back(object + "." + method + "(" + arg + ")");
            return true;
        });
    }

    // A member, so it lives as long as the fixture and its error counts start afresh for each
    // test.
    engine::ScopedLogCapture log_;
    Received received_;
};

TEST_F(HostBridgeTest, DeliversQueuedMessagesInOrderOnlyWhenAsked) {
    Record();
    HostBridge::PostCallback("SDKManager", "LoginCheatCallBack", "0");
    HostBridge::PostCallback("SDKManager", "WLoginCallBack", "open:user");
    HostBridge::PostCallback("SDKManager", "LoginCheatCallBack", "1");
    EXPECT_EQ(HostBridge::PendingCount(), 3u);
    EXPECT_TRUE(received_.empty());

    HostBridge::DeliverPending();
    EXPECT_EQ(received_,
              (Received{"SDKManager.LoginCheatCallBack(0)", "SDKManager.WLoginCallBack(open:user)",
                        "SDKManager.LoginCheatCallBack(1)"}));
    EXPECT_EQ(HostBridge::PendingCount(), 0u);
    // The queue is empty now; a second delivery must not repeat anything.
    HostBridge::DeliverPending();
    EXPECT_EQ(received_.size(), 3u);
}

TEST_F(HostBridgeTest, MessagePostedDuringDeliveryWaitsForTheNextRound) {
    // Queue at the start: first, second. Handling "first" adds "followUp" behind them, and the
    // nested delivery returns without touching "second", so the order stays as posted. The round
    // ends after "second" with one message left. Without that limit, a receiver that posts on
    // every message would keep a single delivery running for ever.
    HostBridge::SetDispatcher(
        [this](const std::string&, const std::string& method, const std::string& arg) {
            received_.push_back(method + arg);
            if (method == "first") {
                HostBridge::PostCallback("o", "followUp", "");
                HostBridge::DeliverPending();  // nested delivery hands out nothing
            }
            return true;
        });
    HostBridge::PostCallback("o", "first", "");
    HostBridge::PostCallback("o", "second", "");

    HostBridge::DeliverPending();
    EXPECT_EQ(received_, (Received{"first", "second"}));
    EXPECT_EQ(HostBridge::PendingCount(), 1u);

    HostBridge::DeliverPending();
    EXPECT_EQ(received_, (Received{"first", "second", "followUp"}));
}

TEST_F(HostBridgeTest, PostsFromOtherThreadsAllArriveInPerThreadOrder) {
    constexpr int kThreads = 4, kEach = 500;
    // Needs no lock: the other threads only post, and the dispatcher runs on the thread that calls
    // DeliverPending, here the main one.
    std::vector<std::vector<int>> seen(kThreads);
    HostBridge::SetDispatcher(
        [&](const std::string& object, const std::string&, const std::string& arg) {
            // The object name carries the number of the posting thread and the argument its
            // running count.
            seen[std::stoi(object)].push_back(std::stoi(arg));
            return true;
        });
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([t] {
            for (int i = 0; i < kEach; ++i)
                HostBridge::PostCallback(std::to_string(t), "Tick", std::to_string(i));
        });
    }
    // The main thread keeps delivering while the others post.
    for (int round = 0; round < 100000; ++round) {
        // Ends early once all 4 * 500 = 2000 messages are in. The limit on rounds makes a lost
        // message fail the checks below instead of hanging the test.
        HostBridge::DeliverPending();
        size_t total = 0;
        for (auto& s : seen) total += s.size();
        if (total == kThreads * kEach) break;
        std::this_thread::yield();
    }
    // Join first, then deliver: after the join nothing more can be posted, so this last round
    // picks up whatever the loop had not seen.
    for (auto& p : posters) p.join();
    HostBridge::DeliverPending();

    for (int t = 0; t < kThreads; ++t) {
        // Must stop the test on a mismatch, since the next line indexes up to kEach. Order is
        // checked within a thread only; messages of different threads may interleave in any way.
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach)) << "thread " << t;
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST_F(HostBridgeTest, UndeliverableMessagesAreLoggedAndDropped) {
    HostBridge::PostCallback("SDKManager", "PlayVideoCallBack", "{}");
    HostBridge::DeliverPending();
    EXPECT_TRUE(log_->ContainsError("no dispatcher for message PlayVideoCallBack of SDKManager"));
    EXPECT_EQ(HostBridge::PendingCount(), 0u);

    // Installing a dispatcher later does not bring back the message dropped above: the final list
    // holds only the "y" message.
    Record({"SDKManager"});
    HostBridge::PostCallback("Ghost", "WLoginCallBack", "x");
    HostBridge::PostCallback("SDKManager", "WLoginCallBack", "y");
    HostBridge::DeliverPending();
    EXPECT_TRUE(log_->ContainsError("message WLoginCallBack of Ghost had no receiver"));
    EXPECT_EQ(received_, (Received{"SDKManager.WLoginCallBack(y)"}));
}

TEST_F(HostBridgeTest, FailingReceiverDoesNotStopTheOthers) {
    HostBridge::SetDispatcher(
        [this](const std::string&, const std::string& method, const std::string&) -> bool {
            // The exception has to be caught per message; caught around the whole round, it would
            // lose "good".
            if (method == "bad") throw std::runtime_error("parse error");
            received_.push_back(method);
            return true;
        });
    HostBridge::PostCallback("o", "bad", "");
    HostBridge::PostCallback("o", "good", "");
    HostBridge::DeliverPending();
    EXPECT_EQ(received_, (Received{"good"}));
    EXPECT_TRUE(log_->ContainsError("message bad of o failed: parse error"));
}

TEST_F(HostBridgeTest, TypedResults) {
    auto host = std::make_shared<TableHost>();
    host->answers = {{"getVersion", 12},
                     {"getGameId", std::string("g-1")},
                     {"checkUpdate", true},
                     {"ratio", 0.5f},
                     {"getAppID", std::string("7")}};
    HostBridge::SetHost(host);

    EXPECT_EQ(HostBridge::CallInt("getVersion"), 12);
    EXPECT_EQ(HostBridge::CallString("getGameId"), "g-1");
    EXPECT_TRUE(HostBridge::CallBool("checkUpdate"));
    EXPECT_FLOAT_EQ(HostBridge::CallFloat("ratio"), 0.5f);
    EXPECT_EQ(log_->ErrorCount(), 0u);

    // A result of another type, or none, gives the default and an error line.
    EXPECT_EQ(HostBridge::CallInt("getAppID"), 0);
    EXPECT_TRUE(log_->ContainsError("getAppID returned \"7\" where an int was expected"));
    EXPECT_EQ(HostBridge::CallString("getVersion"), "");
    EXPECT_FALSE(HostBridge::CallBool("unknownMethod"));
    // One line each for getAppID, getVersion and unknownMethod; an empty result counts as a wrong
    // type here.
    EXPECT_EQ(log_->ErrorCount(), 3u);

    // A throwing host is reported, not propagated.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(HostBridge::Call("explode")));
    EXPECT_TRUE(log_->ContainsError("host call explode failed: host fault"));
}

TEST_F(HostBridgeTest, AccessorsFallBackOnOtherTypes) {
    // Each row gives the value and what the int, float, bool and string accessors must return. The
    // fallbacks -1, -1.0f, true and "d" differ from the stored values, so a fallback can be told
    // from a conversion. Numbers do not convert into each other: 3 read as a float gives -1.0f,
    // and 2.5f read as an int gives -1.
    struct Case {
        HostValue value;
        int i;
        float f;
        bool b;
        std::string s;
    } cases[] = {
        {HostValue{}, -1, -1.0f, true, "d"}, {3, 3, -1.0f, true, "d"},
        {2.5f, -1, 2.5f, true, "d"},         {false, -1, -1.0f, false, "d"},
        {"text", -1, -1.0f, true, "text"},  // a literal boxes as a string, not a bool
    };
    for (auto& c : cases) {
        SCOPED_TRACE(engine::HostValueText(c.value));
        EXPECT_EQ(engine::AsInt(c.value, -1), c.i);
        EXPECT_EQ(engine::AsFloat(c.value, -1.0f), c.f);
        EXPECT_EQ(engine::AsBool(c.value, true), c.b);
        EXPECT_EQ(engine::AsString(c.value, "d"), c.s);
    }
}

TEST_F(HostBridgeTest, ArgumentsReachTheHostBoxedAsPassed) {
    auto host = std::make_shared<TableHost>();
    HostBridge::SetHost(host);
    HostBridge::CallVoid("uiEvent", {"ui_task", std::string("CloseBtn")});
    HostBridge::CallVoid("getRedPocket", {1500.0f});
    HostBridge::CallVoid("levelUp", {7});
    ASSERT_EQ(host->calls.size(), 3u);
    EXPECT_EQ(host->calls[0].first, "uiEvent");
    // The literal "ui_task" must arrive as a string equal to one passed as std::string.
    EXPECT_EQ(host->calls[0].second,
              (std::vector<HostValue>{std::string("ui_task"), std::string("CloseBtn")}));
    // Comparing the values also compares the type held, so 1500 boxed as an int would fail here.
    EXPECT_EQ(host->calls[1].second, (std::vector<HostValue>{1500.0f}));
    EXPECT_EQ(host->calls[2].second, (std::vector<HostValue>{7}));
}

TEST_F(HostBridgeTest, NoHostGivesEmptyResultsAndLogs) {
    // SetUp has just reset the bridge, so no host is installed.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(HostBridge::Call("getVersion")));
    EXPECT_EQ(HostBridge::CallString("getVersionURL"), "");
    HostBridge::UpdateHost(0.016);  // nothing to update, nothing breaks
    EXPECT_TRUE(log_->ContainsError("no host for call getVersion"));
    EXPECT_TRUE(log_->ContainsError("no host for call getVersionURL"));
    EXPECT_EQ(log_->ErrorCount(), 2u);  // no second line for the typed read
}

TEST_F(HostBridgeTest, HostAnswersArriveThroughTheQueue) {
    auto host = std::make_shared<TableHost>();
    HostBridge::SetHost(host);
    Record();
    // The first message is posted inside this call and the second inside UpdateHost, and they are
    // delivered in that order.
    HostBridge::CallVoid("playVideoAd", {1});
    HostBridge::UpdateHost(0.25);
    EXPECT_DOUBLE_EQ(host->updated, 0.25);
    EXPECT_TRUE(received_.empty());  // answers wait for the frame's delivery
    HostBridge::DeliverPending();
    EXPECT_EQ(received_, (Received{"SDKManager.PlayVideoCallBack()",
                                   "SDKManager.PlayFullScreenCallBack(false)"}));
}

}  // namespace
