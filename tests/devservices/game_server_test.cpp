#include "devservices/game_server.h"

#include "services_fixture.h"

using namespace devservices;
using devtest::GameReply;
using devtest::kNetworkKey;
using devtest::Session;

namespace {

class GameServerTest : public devtest::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Start();
    }
};

TEST_F(GameServerTest, ConnectIssuesTokenAndSessionKeyForLaterBodies) {
    ConnectResp first;
    Session session = Connect("player-1", &first);
    EXPECT_EQ(first.token.size(), 32u);
    EXPECT_EQ(first.signKey.size(), 16u);
    EXPECT_EQ(first.adCoin, 0);
    EXPECT_EQ(first.adCount, 0);
    EXPECT_TRUE(first.guest);

    // A body under the session key is read, and its answer is under that key.
    AddAdCountReq video;
    video.adType = static_cast<int>(SyncAdType::Normal);
    video.aAdInfo.a_ecpm = "12.5";
    GameReply reply = Call("addadcount", video, session);
    ASSERT_TRUE(reply.Succeeded()) << reply.body;
    EXPECT_FALSE(Decipher(reply.body, kNetworkKey));
    SyncAdCountResp counted = reply.Answer<SyncAdCountResp>();
    EXPECT_EQ(counted.adCoin, 1);
    EXPECT_EQ(counted.adCount, 1);

    // A daily-benefit video is recorded but, as in the game, not counted.
    video.adType = static_cast<int>(SyncAdType::DailyBenifit);
    EXPECT_EQ(Call("addadcount", video, session).Answer<SyncAdCountResp>().adCoin, 1);

    // A request without body goes to the bare base address with its path in "url".
    GameReply sync = CallGame("syncadcount", "", session.key, session.token);
    SyncAdCountResp synced = sync.Answer<SyncAdCountResp>();
    EXPECT_EQ(synced.adCoin, 1);
    EXPECT_EQ(synced.adCount, 1);

    // A new session of the same player gets a new token and key and the same counts.
    ConnectResp second;
    Session again = Connect("player-1", &second);
    EXPECT_NE(again.token, session.token);
    EXPECT_NE(again.key, session.key);
    EXPECT_EQ(second.adCoin, 1);
    EXPECT_EQ(second.adCount, 1);
}

TEST_F(GameServerTest, AnswersUnderTheKeyTheRequestCameIn) {
    Session session = Connect("player-1");
    // A client whose reconnect failed sends under the network key with its old token.
    GameReply underNetworkKey = CallGame("syncadcount", "", kNetworkKey, "");
    EXPECT_EQ(underNetworkKey.Error().errorCode, static_cast<int>(GameError::UnknownToken));
    GameReply reply = CallGame("withdraw", R"({"withdrawId":"1"})", kNetworkKey, session.token);
    EXPECT_TRUE(reply.Answer<WithdrawResp>().success);
    // The audit notice goes under the network key whatever the session.
    EXPECT_TRUE(CallGame("checkaudit", R"({"content":"game-1-inAudit"})", kNetworkKey).Succeeded());
}

TEST_F(GameServerTest, RefusesWhatItCannotTrust) {
    Session session = Connect("player-1");
    // A token the server never issued: it cannot know that client's key, so the
    // refusal comes under the network key (a body under it is read as well).
    Session stranger{"0123456789abcdef0123456789abcdef", kNetworkKey};
    struct Case {
        const char* what;
        GameReply reply;
        GameError code;
    } cases[] = {
        {"unknown token", Call("withdraw", WithdrawReq{"1"}, stranger), GameError::UnknownToken},
        {"no token", CallGame("addadcount", R"({"adType":1})", kNetworkKey),
         GameError::UnknownToken},
        {"bare sync, unknown token", CallGame("syncadcount", "", kNetworkKey, "nope"),
         GameError::UnknownToken},
        {"bind, unknown token", Call("bindwechat", BindWeChatReq{"u", "o"}, stranger),
         GameError::UnknownToken},
        {"connect in clear", CallGame("connect", R"({"playerId":"p","gameId":"g"})", ""),
         GameError::BadRequest},
        {"connect under a session key",
         CallGame("connect", R"({"playerId":"p","gameId":"g"})", session.key, session.token),
         GameError::BadRequest},
        {"connect without player",
         CallGame("connect", R"({"playerId":"","gameId":"g"})", kNetworkKey),
         GameError::BadRequest},
        {"member of the wrong type",
         CallGame("addadcount", R"({"adType":"1"})", session.key, session.token),
         GameError::BadRequest},
        {"unknown ad type", CallGame("addadcount", R"({"adType":9})", session.key, session.token),
         GameError::BadRequest},
        {"unknown path", CallGame("payout", R"({})", session.key, session.token),
         GameError::UnknownPath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.reply.httpStatus, 200);
        EXPECT_EQ(c.reply.Error().errorCode, static_cast<int>(c.code));
    }
    GameReply strangersKey =
        CallGame("withdraw", R"({"withdrawId":"1"})", session.key, stranger.token);
    EXPECT_FALSE(strangersKey.envelope);
    ASSERT_TRUE(Decipher(strangersKey.body, kNetworkKey));

    // A body under no known key cannot be read; the refusal comes under the session key.
    GameReply wrongKey =
        CallGame("withdraw", R"({"withdrawId":"1"})", "another-key-1234", session.token);
    EXPECT_FALSE(wrongKey.envelope);
    auto plain = Decipher(wrongKey.body, session.key);
    ASSERT_TRUE(plain);
    auto envelope = engine::json::Read<Response>(*plain);
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->status, "fail");
    EXPECT_EQ(engine::json::Read<NetError>(envelope->msg)->errorCode,
              static_cast<int>(GameError::BadRequest));
}

TEST_F(GameServerTest, WithdrawalsFollowTheLedgerAndTheAdCoins) {
    Session session = Connect("player-1");
    WatchVideos(session, 6);
    struct Step {
        const char* tier;
        bool success;
        int adCoin;
    } steps[] = {
        {"1", true, 6},                     // free tier, once
        {"1", false, 6},                    // used up
        {"99", false, 6},                   // unknown tier
        {"x1", false, 6},                   // not a tier id
        {"-1", false, 6}, {"4", false, 6},  // disabled
        {"2", true, 4},                     // first of two: 2 coins
        {"2", true, 1},                     // second: 3 coins
        {"2", false, 1},                    // used up
        {"3", false, 1},                    // no limit, but 4 coins are more than the player has
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string("tier ") + step.tier);
        WithdrawResp resp = Withdraw(session, step.tier);
        EXPECT_EQ(resp.success, step.success);
        EXPECT_EQ(resp.adCoin, step.adCoin);
        EXPECT_EQ(resp.adCount, 6);
    }
    WatchVideos(session, 7);
    EXPECT_TRUE(Withdraw(session, "3").success);  // 8 coins: 4 each time, without limit
    WithdrawResp last = Withdraw(session, "3");
    EXPECT_TRUE(last.success);
    EXPECT_EQ(last.adCoin, 0);
    EXPECT_FALSE(Withdraw(session, "3").success);
}

TEST_F(GameServerTest, LedgerIsPerPlayer) {
    Session one = Connect("player-1");
    Session two = Connect("player-2");
    EXPECT_TRUE(Withdraw(one, "1").success);
    EXPECT_TRUE(Withdraw(two, "1").success);
    EXPECT_FALSE(Withdraw(one, "1").success);
}

TEST_F(GameServerTest, BindsOneWeChatAccountToOnePlayer) {
    Session one = Connect("player-1");
    Session two = Connect("player-2");
    auto bind = [this](const Session& s, const std::string& user, const std::string& open) {
        return Call("bindwechat", BindWeChatReq{user, open}, s).Answer<BindWeChatResp>().success;
    };
    EXPECT_FALSE(bind(one, "", "open-1"));
    EXPECT_FALSE(bind(one, "user-1", ""));
    EXPECT_TRUE(bind(one, "user-1", "open-1"));
    EXPECT_TRUE(bind(one, "user-1", "open-1"));   // the same account again
    EXPECT_FALSE(bind(one, "user-9", "open-9"));  // another account for a bound player
    EXPECT_FALSE(bind(two, "user-1", "open-1"));  // an account bound elsewhere
    ConnectResp resp;
    Connect("player-1", &resp);
    EXPECT_FALSE(resp.guest);
    Connect("player-2", &resp);
    EXPECT_TRUE(resp.guest);
}

TEST_F(GameServerTest, StateSurvivesARestartOnTheSameDataDirectory) {
    options_.settings.AppSecret.clear();  // generated and kept in the store
    services_.Stop();
    Start();
    auto secret = [this] {
        auto res = Client().Get("/version");
        EXPECT_TRUE(res);
        auto version = engine::json::Read<VersionJson>(res ? res->body : "");
        return version ? Decipher(version->AppSecret, kNetworkKey).value_or("") : "";
    };
    std::string firstSecret = secret();
    EXPECT_EQ(firstSecret.size(), 32u);

    Session session = Connect("player-1");
    WatchVideos(session, 3);
    EXPECT_TRUE(Withdraw(session, "1").success);
    EXPECT_TRUE(Call("bindwechat", BindWeChatReq{"user-1", "open-1"}, session).Succeeded());

    services_.Stop();
    Start();
    EXPECT_EQ(secret(), firstSecret);
    SyncAdCountResp counts = CallGame("syncadcount", "", session.key, session.token)
                                 .Answer<SyncAdCountResp>();  // the old session is still open
    EXPECT_EQ(counts.adCoin, 3);
    EXPECT_EQ(counts.adCount, 3);
    EXPECT_FALSE(Withdraw(session, "1").success);  // the ledger remembers the payout
    ConnectResp resp;
    Connect("player-1", &resp);
    EXPECT_FALSE(resp.guest);
    EXPECT_EQ(resp.adCoin, 3);
}

}  // namespace
