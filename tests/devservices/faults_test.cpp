/*
 * Sets faults on running services by path and checks what an HTTP client then gets back from game
 * calls, downloads and the real-name service. The fixture starts the services before each test.
 * Within a test the steps share services_ and depend on order, since a fault stays on its path
 * until it is replaced or cleared. Faults given through options_ are set while the services are
 * stopped.
 */
#include <thread>

#include "services_fixture.h"

using namespace devservices;
using devtest::GameReply;
using devtest::kNetworkKey;

namespace {

class FaultsTest : public devtest::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Start();
    }
    // Keeps the layers of an answer apart, so a test can tell where it failed. With no response
    // the reply stays at its defaults, httpStatus 0. A body that does not decipher leaves the
    // envelope empty but is still kept raw.
    GameReply CallConnect(int readTimeoutMs = 5000) const {
        httplib::Client client = Client(readTimeoutMs);
        auto res =
            client.Post("/connect", Encipher(R"({"playerId":"p","gameId":"g"})", kNetworkKey),
                        "application/json;charset=utf-8");
        GameReply reply;
        if (!res) return reply;
        reply.httpStatus = res->status;
        reply.body = res->body;
        if (auto plain = Decipher(res->body, kNetworkKey))
            reply.envelope = engine::json::Read<Response>(*plain);
        return reply;
    }
};

TEST_F(FaultsTest, EachModeOfTheGameServerBehavesAsSet) {
    ASSERT_TRUE(services_.SetFault("connect", Fault::Status(503)));
    GameReply reply = CallConnect();
    EXPECT_EQ(reply.httpStatus, 503);

    services_.SetFault("connect", Fault::Close());
    EXPECT_EQ(CallConnect().httpStatus, 0);  // no answer at all

    services_.SetFault("connect", Fault::Refuse());
    // A refused game call is still HTTP 200: the error travels in the enciphered envelope, with
    // code 7 when Refuse is given none.
    reply = CallConnect();
    EXPECT_EQ(reply.httpStatus, 200);
    EXPECT_EQ(reply.Error().errorCode, 7);

    services_.SetFault("connect", Fault::Garbage());
    reply = CallConnect();
    EXPECT_EQ(reply.httpStatus, 200);
    EXPECT_FALSE(Decipher(reply.body, kNetworkKey));
    EXPECT_FALSE(engine::json::Parse(reply.body));

    services_.SetFault("connect", Fault::BadJson());
    reply = CallConnect();
    // Unlike garbage, this body deciphers under the network key and fails only one layer later, as
    // JSON.
    auto plain = Decipher(reply.body, kNetworkKey);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(engine::json::Parse(*plain));

    // The delay of 2000 ms outlasts the 200 ms read timeout; the 20 ms below fits well within the
    // default 5000.
    services_.SetFault("connect", Fault::Delay(2000));
    EXPECT_EQ(CallConnect(200).httpStatus, 0);  // the client gives up first
    services_.SetFault("connect", Fault::Delay(20));
    EXPECT_TRUE(CallConnect().Succeeded());

    services_.SetFault("connect", Fault{});  // none: back to normal
    EXPECT_TRUE(CallConnect().Succeeded());
    // A refusal fault carries nothing out: no session was opened by it.
    services_.SetFault("withdraw", Fault::Refuse(9));
    // Connecting and binding still work, because the fault sits on the withdraw path alone.
    devtest::Session session = Connect("player-1");
    BindAccount(session, "1");
    EXPECT_EQ(Call("withdraw", WithdrawReq{"101", "", 0, ""}, session).Error().errorCode, 9);
    services_.ClearFaults();
    EXPECT_TRUE(Withdraw(session, "101").success);
}

TEST_F(FaultsTest, DownloadsAndTheRealNameServiceFailAsSet) {
    auto get = [this](const std::string& path) { return Client().Get(path); };
    services_.SetFault("version", Fault::Status(500));
    EXPECT_EQ(get("/version")->status, 500);
    services_.SetFault("version", Fault::Refuse());
    // A download has no envelope, so here a refusal is the HTTP status itself.
    EXPECT_EQ(get("/version")->status, 403);
    services_.SetFault("version", Fault::BadJson());
    EXPECT_FALSE(engine::json::Parse(get("/version")->body));

    services_.SetFault("ip", Fault::Refuse());
    EXPECT_EQ(engine::json::Read<IPInfo>(get("/json/")->body)->status, "fail");
    services_.SetFault("ip", Fault::Close());
    EXPECT_FALSE(get("/json/"));

    services_.SetFault("bundle", Fault::Garbage());
    EXPECT_FALSE(Decipher(get("/bundle")->body, kNetworkKey));
    services_.SetFault("bundle", Fault::BadJson());
    auto plain = Decipher(get("/bundle")->body, kNetworkKey);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(engine::json::Parse(*plain));

    // The number given to Refuse comes back as the code in this service's own JSON answer.
    services_.SetFault("api/open/queryRealName", Fault::Refuse(1234));
    auto res = PostForm("api/open/queryRealName", "");
    ASSERT_TRUE(res);
    EXPECT_EQ(engine::json::Read<CheckIDResp>(res->body)->code, 1234);
    services_.SetFault("api/open/queryRealName", Fault::Garbage());
    EXPECT_FALSE(engine::json::Parse(PostForm("api/open/queryRealName", "")->body));

    EXPECT_FALSE(services_.SetFault("no/such/path", Fault::Close()));
}

TEST_F(FaultsTest, StarStandsForEveryPathWithoutItsOwnFault) {
    services_.SetFault("*", Fault::Status(502));
    services_.SetFault("version", Fault::Refuse());
    EXPECT_EQ(Client().Get("/json/")->status, 502);
    EXPECT_EQ(Client().Get("/version")->status, 403);
    EXPECT_EQ(CallConnect().httpStatus, 502);
}

TEST_F(FaultsTest, FaultsFromOptionsAndSettingsApplyFromTheStart) {
    services_.Stop();
    // Both sources name "version": 403 rather than 503 shows which one won, while "bundle" is set
    // here alone.
    options_.settings.Faults = {{"version", "status:503"}, {"bundle", "garbage"}};
    options_.faults["version"] = Fault::Refuse();  // the caller's fault wins
    Start();
    EXPECT_EQ(Client().Get("/version")->status, 403);
    EXPECT_FALSE(Decipher(Client().Get("/bundle")->body, kNetworkKey));
}

TEST_F(FaultsTest, StopDoesNotWaitForADelayedAnswer) {
    services_.SetFault("version", Fault::Delay(600000));
    // The read timeout matches the ten-minute delay, so the client cannot end the wait before Stop
    // does.
    std::thread client([this] { Client(600000).Get("/version"); });
    // Gives the request time to reach its handler; otherwise Stop might find nothing delayed.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    services_.Stop();  // returns once the delayed handler has been woken
    client.join();
    EXPECT_FALSE(services_.Running());
}

}  // namespace
