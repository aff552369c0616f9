// The game-server client against the dev services over loopback HTTP.
#include "capture_server.h"
#include "devservices/fault.h"
#include "game/data/cryption.h"
#include "game/foundation/game_time.h"
#include "game/platform/net_work.h"
#include "platform_fixture.h"

using devservices::Fault;
using game::NetError;
using game::NetWork;
using platformtest::CaptureServer;
using platformtest::PlatformTest;

namespace {

class NetWorkTest : public PlatformTest {
protected:
    // Counts rather than flags, so that a handler run twice, or both handlers run for one request,
    // is noticed.
    struct Calls {
        int success = 0;
        int error = 0;
        std::string msg;
    };
    // Both handlers hold a reference to calls, so it must outlive the request. The returned
    // request is what the tests poll with Remove() and ask for Error(). It is null when nothing is
    // sent, as in audit mode.
    std::shared_ptr<game::Request> SendCounted(const std::string& id, const std::string& json,
                                               Calls& calls) {
        return net->Send(
            id, json,
            [&calls](const std::string& msg) {
                ++calls.success;
                calls.msg = msg;
            },
            [&calls] { ++calls.error; });
    }
    std::string NetErrorText() const { return game::LocalizedText("net_error"); }
};

}  // namespace

TEST_F(NetWorkTest, EmptyBodyPostsToTheBareBaseAddressWithThePathInTheUrlHeader) {
    CaptureServer capture;
    // The address is switched before sending, so the request lands in the capture server, where
    // its raw headers and body can be read.
    net->Url = capture.Url();
    net->Send("syncadcount", "", nullptr, nullptr);
    ASSERT_TRUE(Await([&] { return capture.Count() == 1; }));
    httplib::Request req = capture.Last();
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.path, "/");
    EXPECT_EQ(req.get_header_value("url"), "syncadcount");
    EXPECT_EQ(req.get_header_value("Content-Type"), "application/json;charset=utf-8");
    EXPECT_TRUE(req.body.empty());
    EXPECT_TRUE(world.log().ContainsError("id:syncadcount"));
}

TEST_F(NetWorkTest, SaveStoreSyncReachesTheServerWithoutBodyAndSavesItsCounts) {
    ConnectNow();
    WatchVideos(2);
    // The local record is set far from the server's two videos. A 2 read afterwards must therefore
    // have come with the answer and not from counting up locally.
    Player().AdCoin = 40;
    Player().TotalADCount = 40;
    game::DataManager::Instance()->SyncAdCount();
    ASSERT_TRUE(Await([&] { return net->PendingRequests() == 0; }));
    EXPECT_EQ(Player().AdCoin, 2);
    EXPECT_EQ(Player().TotalADCount, 2);
    // Saved: a fresh load reads the server's counts back.
    game::DataManager::Instance()->Init();
    EXPECT_EQ(Player().AdCoin, 2);
}

TEST_F(NetWorkTest, RefusalGoesToTheErrorHandlerWithItsRecordAndIsNotQueued) {
    ConnectNow();
    // The code 7 is an arbitrary marker that must come back unchanged in the error record. It
    // differs from the 1000 that the client gives for transport failures.
    ASSERT_TRUE(services_.SetFault("withdraw", Fault::Refuse(7)));
    Calls calls;
    auto request = SendCounted("withdraw", R"({"withdrawId":"1"})", calls);
    ASSERT_TRUE(Await([&] { return request->Remove(); }));
    EXPECT_EQ(calls.success, 0);
    EXPECT_EQ(calls.error, 1);
    ASSERT_TRUE(request->Error());
    EXPECT_EQ(request->Error()->errorCode, 7);
    EXPECT_EQ(request->Error()->errorMsg, "refused");
    // A refusal carries action 0, while the transport failures in the next test carry action 1.
    // Callers can tell the two kinds apart by this as well as by the code.
    EXPECT_EQ(request->Error()->action, 0);
    EXPECT_FALSE(net->ConsumeError());
}

TEST_F(NetWorkTest, TransportFailuresGiveTheNetworkErrorRecord) {
    ConnectNow();
    // An HTTP error status, a closed connection and a body that does not decipher.
    for (Fault fault : {Fault::Status(500), Fault::Close(), Fault::Garbage(), Fault::BadJson()}) {
        // Each fault is set anew and gets its own Calls, so the counts below belong to one failure
        // and the fault's text names it when a check fails.
        ASSERT_TRUE(services_.SetFault("addadcount", fault));
        Calls calls;
        auto request = SendCounted("addadcount", R"({"adType":1})", calls);
        ASSERT_TRUE(Await([&] { return request->Remove(); })) << fault.ToString();
        EXPECT_EQ(calls.error, 1) << fault.ToString();
        EXPECT_EQ(calls.success, 0) << fault.ToString();
        ASSERT_TRUE(request->Error());
        EXPECT_EQ(request->Error()->errorCode, 1000);
        EXPECT_EQ(request->Error()->errorMsg, NetErrorText());
        EXPECT_EQ(request->Error()->action, 1);
        EXPECT_FALSE(net->ConsumeError()) << "only time-outs are queued";
    }
}

TEST_F(NetWorkTest, TimeOutRunsTheErrorHandlerOnceQueuesTheErrorAndIgnoresTheLateAnswer) {
    // No session: the held answer, a success in clear, would be read if it counted.
    CaptureServer capture(R"({"status":"success","msg":"{}"})");
    capture.Hold();
    net->Url = capture.Url();
    // The limit of 5 lies below the 6 seconds given to RunUntil, so the time-out falls inside the
    // run, with a second to spare.
    net->Timeout = 5;
    Calls calls;
    auto request = SendCounted("addadcount", R"({"adType":1})", calls);
    // The game's time runs out while the server keeps its answer back.
    ASSERT_TRUE(world.RunUntil([&] { return request->Remove(); }, 6.f));
    EXPECT_EQ(calls.error, 1);
    ASSERT_TRUE(request->Error());
    EXPECT_EQ(request->Error()->errorCode, 1000);
    // ConsumeError takes the record out of the queue. The first call yields it and the second
    // finds nothing, which also shows that a single time-out was queued once.
    std::optional<NetError> queued = net->ConsumeError();
    ASSERT_TRUE(queued);
    EXPECT_EQ(queued->errorMsg, NetErrorText());
    EXPECT_FALSE(net->ConsumeError());
    EXPECT_TRUE(world.log().ContainsError("id:1000, msg:" + NetErrorText()));

    capture.Release();
    Settle();  // the answer arrives now and is never read
    // A count of one shows that the client did not send the request again after the time-out.
    EXPECT_EQ(capture.Count(), 1);
    EXPECT_EQ(calls.success, 0);
    EXPECT_EQ(calls.error, 1);
}

TEST_F(NetWorkTest, ATransferTimedOutInWallTimeBeforeTheGamesTimeEndsAsTheTimeOut) {
    CaptureServer capture(R"({"status":"success","msg":"{}"})");
    capture.Hold();
    net->Url = capture.Url();
    net->Timeout = 1;
    Calls calls;
    auto request = SendCounted("addadcount", R"({"adType":1})", calls);
    // Frames as slow as can be: the game's time stands still until the transfer ends.
    ASSERT_TRUE(world.AwaitAnswers([&] { return request->Remove(); }, 0.5f));
    EXPECT_EQ(calls.error, 1);
    EXPECT_EQ(calls.success, 0);
    ASSERT_TRUE(request->Error());
    EXPECT_EQ(request->Error()->errorCode, 1000);
    std::optional<NetError> queued = net->ConsumeError();
    ASSERT_TRUE(queued) << "queued as a time-out, not dropped as a transport error";
    EXPECT_EQ(queued->errorMsg, NetErrorText());
    capture.Release();
    Settle();
    EXPECT_EQ(calls.error, 1);
}

TEST_F(NetWorkTest, CancelledRequestRunsNoHandler) {
    ConnectNow();
    Calls calls;
    auto request = SendCounted("syncadcount", "", calls);
    // Cancelled before any frame is stepped, so no answer can have been handled yet. Settle then
    // waits for running transfers to end, which gives a late answer its chance to reach a handler
    // wrongly.
    request->Cancel();
    Settle();
    // The sum is checked because a cancelled request must run neither handler, not even the one
    // for errors.
    EXPECT_EQ(calls.success + calls.error, 0);
    EXPECT_EQ(net->PendingRequests(), 0u);
    EXPECT_FALSE(net->ConsumeError());
}

TEST_F(NetWorkTest, ConnectOpensTheSessionAndASecondConnectInFlightIsIgnored) {
    WatchVideos(0);
    // The delay keeps the first connect open long enough for the second call to meet it in flight.
    ASSERT_TRUE(services_.SetFault("connect", Fault::Delay(200)));
    // Set to the opposite of what the server will answer, so the false read at the end proves that
    // the answer overwrote the record.
    Player().BindWeChat = true;
    std::vector<bool> first, second;
    net->Connect(Player().GUID, [&](bool ok) { first.push_back(ok); });
    EXPECT_TRUE(net->isConnecting);
    // The second call is dropped outright: its receiver is not even told false. A caller that
    // waits for its own receiver would wait for ever.
    net->Connect(Player().GUID, [&](bool ok) { second.push_back(ok); });
    ASSERT_TRUE(Await([&] { return !first.empty(); }));
    // Gives a second transfer, had one been started, time to finish and show up in the vectors.
    Settle();
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_TRUE(second.empty());
    EXPECT_TRUE(net->Connected());
    EXPECT_FALSE(net->isConnecting);
    EXPECT_EQ(net->Token().size(), 32u);
    // The answer's counts and binding (a new player is a guest) are in the record.
    EXPECT_FALSE(Player().BindWeChat);
    EXPECT_EQ(Player().AdCoin, 0);
}

TEST_F(NetWorkTest, FailedConnectReportsFalseAndCanBeRetriedFromItsReceiver) {
    ASSERT_TRUE(services_.SetFault("connect", Fault::Refuse(3)));
    std::vector<bool> outcomes;
    // The receiver captures itself by reference so that it can pass itself on, and must stay alive
    // until the last outcome. The retry works only if the client has left its connecting state
    // before it calls the receiver, since a connect in flight ignores another one.
    std::function<void(bool)> receiver = [&](bool ok) {
        outcomes.push_back(ok);
        // The size limit allows a single retry. The first outcome is false at size 1 and connects
        // again; the second ends the chain whatever it is, so a lasting failure cannot loop.
        if (!ok && outcomes.size() < 2) {
            services_.ClearFaults();
            net->Connect(Player().GUID, receiver);
        }
    };
    net->Connect(Player().GUID, receiver);
    ASSERT_TRUE(Await([&] { return outcomes.size() == 2; }));
    EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
    EXPECT_TRUE(net->Connected());
}

TEST_F(NetWorkTest, AfterConnectBodiesGoUnderTheSessionKeyWhileEarlierAnswersKeepTheirKey) {
    // The audit notice goes out under the network key before the session opens
    // and is answered under that key only after the switch.
    ASSERT_TRUE(services_.SetFault("checkaudit", Fault::Delay(400)));
    bool connected = false;
    net->Connect(Player().GUID, [&](bool ok) { connected = ok; });
    Calls early;
    SendCounted("checkaudit", R"({"content":"game-inAudit"})", early);
    ASSERT_TRUE(Await([&] { return connected; }));
    // Guards the premise of the test: had the early answer come before the session opened, reading
    // it would say nothing about which key was kept.
    EXPECT_EQ(early.success + early.error, 0) << "the early answer is still on its way";
    ASSERT_TRUE(Await([&] { return early.success + early.error > 0; }));
    EXPECT_EQ(early.success, 1) << "read with the network key it was sent under";

    // The session's token and key: the body is neither clear text nor under the
    // network key, and the server, which reads only those two and the session
    // key of the token, counts the video for the player of the token.
    CaptureServer capture;
    // Kept so that the client can be pointed back at the services after the capture. The session's
    // token and key stay in use across both changes of address.
    std::string server = net->Url;
    net->Url = capture.Url();
    net->Send("addadcount", R"({"adType":1,"aAdInfo":{}})", nullptr, nullptr);
    ASSERT_TRUE(Await([&] { return capture.Count() == 1; }));
    EXPECT_EQ(capture.Last().get_header_value("token"), net->Token());
    EXPECT_FALSE(engine::json::Parse(capture.Last().body));
    // Under a wrong key the padding check passes now and then, so what decides is
    // whether the sent text comes back, never whether deciphering throws.
    std::string underNetworkKey;
    try {
        // Called without a key of the session, so it tries the network key. If it throws, the text
        // stays empty and the comparison below still holds.
        underNetworkKey = game::AES::Decrypt(capture.Last().body);
    } catch (const game::CryptionError&) {
    }
    EXPECT_NE(underNetworkKey, R"({"adType":1,"aAdInfo":{}})");

    net->Url = server;
    Calls later;
    SendCounted("addadcount", R"({"adType":1,"aAdInfo":{}})", later);
    ASSERT_TRUE(Await([&] { return later.success + later.error > 0; }));
    ASSERT_EQ(later.success, 1);
    // The count is 1 and not 2, because the first video report went to the capture server and
    // never reached the services.
    EXPECT_EQ(later.msg, R"({"adCoin":1,"adCount":1})");
}

TEST_F(NetWorkTest, AuditModeSendsNothingAndConnectAnswersTrueAtOnce) {
    sdk->SetInAudit(true);
    Calls calls;
    // In audit mode Send returns null instead of a request, so code that polls the result has to
    // check it first.
    EXPECT_EQ(SendCounted("addadcount", R"({"adType":1})", calls), nullptr);
    sdk->ExeWatchVideo(game::AAdInfo{}, game::SyncAdType::Normal);
    std::vector<bool> outcomes;
    net->Connect(Player().GUID, [&](bool ok) { outcomes.push_back(ok); });
    // No frame is stepped between the call and this check, so the receiver must have run inside
    // Connect. True here does not mean that a session is open: Connected() stays false.
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_FALSE(net->Connected());
    EXPECT_EQ(net->PendingRequests(), 0u);
    EXPECT_EQ(engine::WebRequests::ActiveCount(), 0);

    // The review notice alone goes out, under the network key, and is not polled.
    auto notice = net->SendAuidt();
    ASSERT_NE(notice, nullptr);
    // The notice is a running transfer but not a pending request of the client. Waiting for
    // PendingRequests() to reach 0 would therefore not wait for it, which is why Settle is used
    // below.
    EXPECT_EQ(net->PendingRequests(), 0u);
    EXPECT_EQ(engine::WebRequests::ActiveCount(), 1);
    Settle();
    EXPECT_FALSE(world.log().ContainsError("id:checkaudit"));
}

TEST_F(NetWorkTest, CompletedVideoIsReportedThroughTheClient) {
    ConnectNow();
    host->settings().videoSeconds = 0.1;
    for (auto type : {game::AdType::DoubleMoney, game::AdType::WithDraw}) {
        game::DataManager::Instance()->SetADCDTimes(0);
        sdk->PlayVideoAd(type, [] {});
        ASSERT_TRUE(Await([&] { return !sdk->VideoPending(); }));
        // The report of one video is waited out before the next video starts, so the two do not
        // overlap.
        Await([&] { return net->PendingRequests() == 0; });
    }
    // The normal video counted on the server, the withdrawal one was recorded only.
    std::string msg;
    // Asks the server for its own counts instead of trusting the local record. There is no error
    // handler, so a failure leaves msg empty and the wait below fails.
    net->Send(
        "syncadcount", "", [&](const std::string& m) { msg = m; }, nullptr);
    ASSERT_TRUE(Await([&] { return !msg.empty(); }));
    EXPECT_EQ(msg, R"({"adCoin":1,"adCount":1})");
    // Both videos were reported, as two log lines show, yet the server's count above rose by one
    // only.
    EXPECT_EQ(world.log().Count("id:addadcount"), 2);
}

// ---------------------------------------------------------------- GET and form POST

namespace {
// Adds nothing to Component; it exists because a routine needs a component to run on.
struct Runner : engine::Component {};
}  // namespace

// Covers the static Request and Post routines, which run on a component and give their results to
// two actions instead of returning a request object.
class DownloadTest : public NetWorkTest {
protected:
    struct Outcome {
        int success = 0;
        int error = 0;
        std::string body;
    };
    // Runs one GET to its end and returns what its actions saw. The actions refer to locals of
    // this method, so it must not return before the routine is done with them.
    Outcome Get(const std::string& url, std::function<void(const std::string&)> extra = nullptr) {
        Outcome outcome;
        bool finished = false;
        auto* runner = engine::GameObject::Create("Runner")->AddComponent<Runner>();
        runner->StartRoutine(NetWork::Request(
            url,
            [&, extra](const std::string& body) {
                // The result is recorded and finished is set before extra runs, because extra may
                // throw. In the other order a throw would lose the count.
                ++outcome.success;
                outcome.body = body;
                finished = true;
                if (extra) extra(body);
            },
            [&] {
                ++outcome.error;
                finished = true;
            }));
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and cannot
        // be used in a method that returns an Outcome.
        EXPECT_TRUE(Await([&] { return finished; }));
        // Further frames let the routine go on after its first action. An error action that
        // follows a throwing success action is then still counted before the outcome is returned.
        world.Step(3);
        return outcome;
    }
};

TEST_F(DownloadTest, AnswerOf200WithABodyIsHandedOnAsItIsAndLoggedWithoutItsSecret) {
    Outcome outcome = Get(urls_.version);
    EXPECT_EQ(outcome.success, 1);
    EXPECT_EQ(outcome.error, 0);
    // With false as its last argument, parse gives a discarded value instead of throwing, so a
    // malformed body fails the is_object check and is printed.
    auto description = engine::json::Json::parse(outcome.body, nullptr, false);
    ASSERT_TRUE(description.is_object()) << outcome.body;
    std::string secret = description.value("AppSecret", std::string());
    // Must hold before the log is searched: looking for an empty text could not show whether the
    // secret was kept out.
    ASSERT_FALSE(secret.empty()) << "the description the game needs is handed on whole";
    EXPECT_TRUE(world.log().Contains("downloadHandler.text:"));
    EXPECT_TRUE(world.log().Contains("\"AppSecret\":\"(hidden)\""));
    EXPECT_FALSE(world.log().Contains(secret)) << "no log line holds the app secret";
}

TEST_F(DownloadTest, AnswersPastTheLimitFailAndLoggedBodiesAreCut) {
    // The limit is a setting; a long answer is logged as a prefix with its length.
    game::GameSettings settings = game::GameSettings::Current();
    settings.MaxAnswerBytes = 4096;
    // The settings are shared by the whole process; TearDown puts the saved ones back, so the
    // small limit does not reach later tests.
    game::GameSettings::Set(settings);
    struct Case {
        size_t size;
        // The limit itself still passes: 4096 bytes are handed on and 4097 are refused.
        bool handedOn;
    } cases[] = {{100, true}, {4096, true}, {4097, false}, {1u << 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Cleared for each row, otherwise a line logged for an earlier size could satisfy the
        // checks of this one.
        world.log().Clear();
        CaptureServer server(std::string(c.size, 'a'));
        Outcome outcome = Get(server.Url() + "big");
        EXPECT_EQ(outcome.success, c.handedOn ? 1 : 0);
        EXPECT_EQ(outcome.error, c.handedOn ? 0 : 1);
        if (c.handedOn) {
            EXPECT_EQ(outcome.body.size(), c.size);
            // For 4096 bytes the expected line holds 200 letters followed by "... (4096 bytes)",
            // while 100 bytes are logged whole. The caller still gets the full body in both cases.
            std::string logged = c.size > 200 ? std::string(200, 'a') + "... (" + std::to_string(c.size) + " bytes)"
                                               : std::string(c.size, 'a');
            EXPECT_TRUE(world.log().Contains("downloadHandler.text:" + logged + ""));
            // A run of 201 letters anywhere in the log would mean that the body was not cut, or
            // was logged a second time in full.
            EXPECT_FALSE(world.log().Contains(std::string(201, 'a')));
        } else {
            EXPECT_TRUE(world.log().ContainsError("answer larger than 4096 bytes"));
        }
    }
}

TEST_F(DownloadTest, HttpErrorAndUnreachableServerRunTheErrorActionWithTheirLogLines) {
    ASSERT_TRUE(services_.SetFault("version", Fault::Status(503)));
    Outcome outcome = Get(urls_.version);
    EXPECT_EQ(outcome.success, 0);
    EXPECT_EQ(outcome.error, 1);
    EXPECT_TRUE(world.log().ContainsError("isHttpError:True,isNetworkError:False"));
    EXPECT_TRUE(world.log().ContainsError("responseCode:503,error:HTTP/1.1 503"));

    // With the services stopped nothing answers at the address, so the failure is one of the
    // network and has no HTTP status.
    services_.Stop();
    outcome = Get(urls_.version);
    EXPECT_EQ(outcome.error, 1);
    // The log still holds the lines of the 503, but there the two flags are the other way round,
    // so only the second failure can match.
    EXPECT_TRUE(world.log().ContainsError("isHttpError:False,isNetworkError:True"));
}

TEST_F(DownloadTest, EmptyAnswerOf200RunsTheErrorAction) {
    CaptureServer empty("");
    Outcome outcome = Get(empty.Url() + "version");
    EXPECT_EQ(outcome.success, 0);
    // Status 200 alone is not enough for success; an answer without a body counts as a failure.
    EXPECT_EQ(outcome.error, 1);
}

TEST_F(DownloadTest, SuccessActionThatThrowsIsLoggedAndFollowedByTheErrorActionOnce) {
    Outcome outcome = Get(urls_.ipService + "/json/",
                          [](const std::string&) { throw std::runtime_error("not an IPInfo"); });
    EXPECT_EQ(outcome.success, 1);
    // One request can run both actions: the success action counts itself and then throws, and the
    // error action follows. Callers must not take the two as exclusive.
    EXPECT_EQ(outcome.error, 1);
    EXPECT_TRUE(world.log().ContainsError("not an IPInfo"));
}

TEST_F(DownloadTest, FormPostEscapesValuesInKeyOrder) {
    CaptureServer capture("ok");
    bool done = false;
    auto* runner = engine::GameObject::Create("Runner")->AddComponent<Runner>();
    // Either action ends the wait, because what matters here is the request that the server
    // received and not how its answer is judged.
    runner->StartRoutine(NetWork::Post(
        capture.Url() + "form", [&](const std::string&) { done = true; }, [&] { done = true; },
        {{"b", "x&y=z"}, {"a", "李 四"}}));
    ASSERT_TRUE(Await([&] { return done; }));
    httplib::Request req = capture.Last();
    EXPECT_EQ(req.get_header_value("Content-Type"),
              "application/x-www-form-urlencoded; charset=UTF-8");
    // The pairs were given as b, a and are sent as a, b. Values are escaped as UTF-8 bytes: the
    // space becomes %20 and not a plus sign, and the & and = inside x&y=z become %26 and %3D, so
    // they cannot be read as separators.
    EXPECT_EQ(req.body, "a=%E6%9D%8E%20%E5%9B%9B&b=x%26y%3Dz");
}

// The game server stamps its answers with its date, and the game's time
// hears it: from then on a clock set wrongly can be told.
TEST_F(NetWorkTest, TheServersDateReachesTheGamesTime) {
    // Starts from an unknown server time, so that ServerKnown() can turn true only through the
    // answers to the connect.
    game::GameTime::Forget();
    ConnectNow();
    EXPECT_TRUE(game::GameTime::ServerKnown());
    // The server time is static and would outlive this test, so it is dropped again at the end.
    game::GameTime::Forget();
}
