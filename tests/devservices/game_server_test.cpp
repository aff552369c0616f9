#include "devservices/game_server.h"

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "devservices/database.h"
#include "devservices/ledger.h"
#include "engine/io/json.h"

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
    // Under the network key it is not the answer (a wrong key may still leave
    // bytes that end in a valid padding, about one time in 256).
    std::optional<std::string> underNetworkKey = Decipher(reply.body, kNetworkKey);
    EXPECT_TRUE(!underNetworkKey || !engine::json::Parse(*underNetworkKey)) << *underNetworkKey;
    SyncAdCountResp counted = reply.Answer<SyncAdCountResp>();
    EXPECT_EQ(counted.adCoin, 1);
    EXPECT_EQ(counted.adCount, 1);

    // A daily-benefit video is recorded but, as in the game, not counted.
    video.adType = static_cast<int>(SyncAdType::DailyBenifit);
    clock_->Advance(devtest::kVideoSeconds);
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
    BindAccount(session, "1");
    GameReply reply = CallGame("withdraw", R"({"withdrawId":"101"})", kNetworkKey, session.token);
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
        {"unknown token", Call("withdraw", WithdrawReq{"101", "", 0, ""}, stranger), GameError::UnknownToken},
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
    BindAccount(session, "1");
    WatchVideos(session, 6);
    // Tier codes: tier id x 100 + the ordinal of the tier's withdrawal.
    struct Step {
        const char* code;
        bool success;
        int adCoin;
    } steps[] = {
        {"101", true, 6},                          // free tier, once
        {"101", true, 6},                          // a repeat of it: booked already, no new payout
        {"102", false, 6},                         // used up
        {"9901", false, 6},                        // unknown tier
        {"x101", false, 6}, {"1", false, 6},       // not tier codes
        {"-101", false, 6}, {"401", false, 6},     // disabled
        {"202", false, 6},                         // the first of tier 2 is missing
        {"201", true, 4},                          // first of two: 2 coins
        {"202", true, 1},                          // second: 3 coins
        {"203", false, 1},                         // used up
        {"301", false, 1},                         // no limit, but 4 coins are more than there are
        {"302", false, 1},                         // a tier without limit has ordinal 1 only
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string("code ") + step.code);
        WithdrawResp resp = Withdraw(session, step.code);
        EXPECT_EQ(resp.success, step.success);
        EXPECT_EQ(resp.adCoin, step.adCoin);
        EXPECT_EQ(resp.adCount, 6);
    }
    WatchVideos(session, 7);
    EXPECT_TRUE(Withdraw(session, "301").success);  // 8 coins: 4 each time, without limit
    WithdrawResp last = Withdraw(session, "301");
    EXPECT_TRUE(last.success);
    EXPECT_EQ(last.adCoin, 0);
    EXPECT_FALSE(Withdraw(session, "301").success);
}

TEST_F(GameServerTest, EachRequestKeyIsBookedOnceAndARepeatGetsTheFirstAnswer) {
    Session session = Connect("player-1");
    BindAccount(session, "1");
    WatchVideos(session, 8);
    // Tier 3 has no limit (4 coins each): only the key tells two payouts apart.
    struct Step {
        const char* code;
        const char* key;
        bool success;
        int adCoin;
    } steps[] = {
        {"301", "key-a", true, 4},
        {"301", "key-a", true, 4},   // the answer was lost: asked again, booked once
        {"301", "key-b", true, 0},   // a second payout of its own
        {"301", "key-c", false, 0},  // not enough coins
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.code) + " " + step.key);
        WithdrawResp resp = Withdraw(session, step.code, "", step.key);
        EXPECT_EQ(resp.success, step.success);
        EXPECT_EQ(resp.adCoin, step.adCoin);
    }
    WatchVideos(session, 4);
    // A refused key stays refused, even now that the coins are there.
    EXPECT_FALSE(Withdraw(session, "301", "", "key-c").success);
    WithdrawResp fresh = Withdraw(session, "301", "", "key-e");
    EXPECT_TRUE(fresh.success);
    EXPECT_EQ(fresh.adCoin, 0);
    // A limited tier asked twice under one key, then under another for its next ordinal.
    WatchVideos(session, 5);
    EXPECT_EQ(Withdraw(session, "201", "", "key-f").adCoin, 3);
    WithdrawResp again = Withdraw(session, "201", "", "key-f");
    EXPECT_TRUE(again.success);
    EXPECT_EQ(again.adCoin, 3);
    EXPECT_EQ(Withdraw(session, "202", "", "key-g").adCoin, 0);
    // Keys are the player's own: another player's same key is a payout of its own.
    Session other = Connect("player-2");
    BindAccount(other, "2");
    EXPECT_TRUE(Withdraw(other, "101", "", "key-a").success);
    // A key longer than any id is not a request.
    EXPECT_FALSE(Call("withdraw", WithdrawReq{"101", "", 0, std::string(200, 'k')}, session).Succeeded());

    services_.Stop();
    std::string error;
    auto ledger = ReadLedger(options_.dataDir, &error);
    ASSERT_TRUE(ledger) << error;
    std::vector<std::string> booked;
    for (const LedgerEntry& e : *ledger)
        booked.push_back(e.playerId + " " + std::to_string(e.row) + "/" + std::to_string(e.ordinal));
    EXPECT_EQ(booked, (std::vector<std::string>{"player-1 3/1", "player-1 3/2", "player-1 3/3",
                                                "player-1 2/1", "player-1 2/2", "player-2 1/1"}));
}

TEST_F(GameServerTest, PaysOnlyABoundPlayer) {
    Session session = Connect("player-1");
    EXPECT_FALSE(Withdraw(session, "101").success);
    EXPECT_FALSE(Withdraw(session, "101", kDailyBenefitType).success);
    BindAccount(session, "1");
    EXPECT_TRUE(Withdraw(session, "101").success);
}

TEST_F(GameServerTest, TheLedgerKeepsTheKindOfEveryPayout) {
    Session session = Connect("player-1");
    BindAccount(session, "1");
    WatchVideos(session, 2);
    EXPECT_TRUE(Withdraw(session, "101").success);  // 0.3 yuan: paid at once
    EXPECT_TRUE(Withdraw(session, "201").success);  // 1 yuan: booked for review
    // Daily-benefit rows (the shipped video table: row 1 allows 3, each after three
    // videos) cost no ad coins.
    WatchVideos(session, 3, static_cast<int>(SyncAdType::DailyBenifit));
    EXPECT_TRUE(Withdraw(session, "101", kDailyBenefitType).success);
    WatchVideos(session, 3, static_cast<int>(SyncAdType::DailyBenifit));
    EXPECT_FALSE(Withdraw(session, "103", kDailyBenefitType).success);  // out of order
    EXPECT_TRUE(Withdraw(session, "102", kDailyBenefitType).success);
    WatchVideos(session, 3, static_cast<int>(SyncAdType::DailyBenifit));
    EXPECT_TRUE(Withdraw(session, "103", kDailyBenefitType).success);
    WatchVideos(session, 3, static_cast<int>(SyncAdType::DailyBenifit));
    EXPECT_FALSE(Withdraw(session, "104", kDailyBenefitType).success);  // used up
    EXPECT_FALSE(Withdraw(session, "9901", kDailyBenefitType).success);
    // A kind the server has no rules for is not paid at all.
    EXPECT_FALSE(Withdraw(session, "302", "七日目标提现").success);
    // A refusal books nothing; one asked under a key is kept as refused, once.
    EXPECT_FALSE(Withdraw(session, "9902", kDailyBenefitType, "key-r").success);
    EXPECT_FALSE(Withdraw(session, "9902", kDailyBenefitType, "key-r").success);

    services_.Stop();  // the operator reads the store the services wrote
    auto refusals = ReadRefusals(options_.dataDir);
    ASSERT_TRUE(refusals);
    EXPECT_EQ(refusals->size(), 1u);
    std::string error;
    auto ledger = ReadLedger(options_.dataDir, &error);
    ASSERT_TRUE(ledger) << error;
    std::vector<std::string> kinds;
    for (const LedgerEntry& e : *ledger)
        kinds.push_back(e.kind + " " + std::to_string(e.row) + "/" + std::to_string(e.ordinal));
    EXPECT_EQ(kinds, (std::vector<std::string>{"tier 1/1", "review 2/1", "daily_benefit 1/1",
                                               "daily_benefit 1/2", "daily_benefit 1/3"}));
    EXPECT_EQ(ledger->at(1).cost, 2);
    EXPECT_FLOAT_EQ(static_cast<float>(ledger->at(2).amount), 0.05f);
    EXPECT_EQ(ledger->at(2).typeText, kDailyBenefitType);
    std::string text = FormatLedger(*ledger);
    EXPECT_NE(text.find("player-1\treview\t2\t1\t1.00\t2\t"), std::string::npos) << text;
}

TEST_F(GameServerTest, AStoreFromBeforeKindsKeepsItsPayoutsAsTierWithdrawals) {
    services_.Stop();
    std::filesystem::remove_all(options_.dataDir);
    std::filesystem::create_directories(options_.dataDir);
    {
        Database db;
        std::string error;
        ASSERT_TRUE(db.Open(options_.dataDir + "/devservices.db", &error)) << error;
        std::lock_guard lock(db.Mutex());
        ASSERT_TRUE(db.Exec(
            "CREATE TABLE payouts (id INTEGER PRIMARY KEY, player_id TEXT NOT NULL, "
            "tier_id INTEGER NOT NULL, ordinal INTEGER NOT NULL, cost INTEGER NOT NULL, "
            "amount REAL NOT NULL, at INTEGER NOT NULL);"
            "INSERT INTO payouts (player_id, tier_id, ordinal, cost, amount, at) "
            "VALUES ('old-player', 1, 1, 0, 0.3, 0);"));
    }
    Start();
    services_.Stop();
    auto ledger = ReadLedger(options_.dataDir);
    ASSERT_TRUE(ledger);
    ASSERT_EQ(ledger->size(), 1u);
    EXPECT_EQ(ledger->at(0).playerId, "old-player");
    EXPECT_EQ(ledger->at(0).kind, "tier");
}

TEST_F(GameServerTest, LedgerIsPerPlayer) {
    Session one = Connect("player-1");
    Session two = Connect("player-2");
    BindAccount(one, "1");
    BindAccount(two, "2");
    EXPECT_TRUE(Withdraw(one, "101").success);
    EXPECT_TRUE(Withdraw(two, "101").success);
    EXPECT_FALSE(Withdraw(one, "102").success);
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

TEST_F(GameServerTest, ADailyBenefitIsPaidOnlyForTheVideosSinceItsRowsLastPayout) {
    // The shipped video table: row 1 fills in 3 videos (at most 0.35 a video) and
    // allows 3 withdrawals, row 2 in 4 (0.25) and allows 5.
    Session session = Connect("player-1");
    BindAccount(session, "1");
    const int benefit = static_cast<int>(SyncAdType::DailyBenifit);
    auto pay = [&](const char* code) { return Withdraw(session, code, kDailyBenefitType).success; };
    EXPECT_FALSE(pay("101")) << "no video at all";
    WatchVideos(session, 5);  // videos that earn ad coins fill no daily-benefit bar
    EXPECT_FALSE(pay("101"));
    WatchVideos(session, 2, benefit);
    EXPECT_FALSE(pay("101")) << "two videos of three";
    WatchVideos(session, 1, benefit);
    EXPECT_TRUE(pay("101"));
    EXPECT_TRUE(pay("101")) << "a repeat of a booked payout is answered as paid";
    EXPECT_FALSE(pay("102")) << "the bar is empty again after a payout";
    // Every row fills from the same videos: row 2 counts all four since it began.
    WatchVideos(session, 1, benefit);
    EXPECT_TRUE(pay("201"));
    EXPECT_FALSE(pay("102")) << "one video since row 1 paid";
    WatchVideos(session, 2, benefit);
    EXPECT_TRUE(pay("102"));
    WatchVideos(session, 3, benefit);
    EXPECT_TRUE(pay("103"));
    // Beyond the row's count no number of videos pays it again.
    WatchVideos(session, 9, benefit);
    EXPECT_FALSE(pay("104"));
    EXPECT_TRUE(pay("101")) << "an old code is a repeat: answered as paid, booked once";
    services_.Stop();
    auto ledger = ReadLedger(options_.dataDir);
    ASSERT_TRUE(ledger);
    EXPECT_EQ(ledger->size(), 4u);
}

TEST_F(GameServerTest, ATierIsPaidOnlyAtTheLevelTheVideoReportsCarried) {
    services_.Stop();
    options_.settings.WithDrawTiers = {
        {1, 0.3f, "0", "5", 1},
        {2, 0.5f, "1,1", "10,20", 2},
        {3, 5.0f, "1", "60,60", -1},
        {11, 0.3f, "1", "", -1},  // an ingot tier has no least level
    };
    Start();
    Session session = Connect("player-1");
    BindAccount(session, "1");
    EXPECT_FALSE(Withdraw(session, "101").success) << "no report: level 0";
    WatchVideos(session, 1, 1, 4);
    EXPECT_FALSE(Withdraw(session, "101").success);
    EXPECT_TRUE(Withdraw(session, "1101").success);
    WatchVideos(session, 1, 2, 5);  // a withdrawal's own video carries the level too
    EXPECT_TRUE(Withdraw(session, "101").success);
    WatchVideos(session, 1, 1, 19);
    EXPECT_TRUE(Withdraw(session, "201").success);   // 10 for the first
    WatchVideos(session, 1, 1, 3);                    // a lower report lowers nothing
    EXPECT_FALSE(Withdraw(session, "202").success);  // 20 for the second
    WatchVideos(session, 1, 1, 20);
    EXPECT_TRUE(Withdraw(session, "202").success);
    WatchVideos(session, 2, 1, 59);
    EXPECT_FALSE(Withdraw(session, "301").success);
    WatchVideos(session, 1, 1, 59);
    // The withdrawal request reports the level too.
    WithdrawResp paid =
        Call("withdraw", WithdrawReq{"301", "", 60, ""}, session).Answer<WithdrawResp>();
    EXPECT_TRUE(paid.success);
    EXPECT_EQ(paid.adCoin, 3);  // the refusal at level 59 cost nothing
    // A level no game reaches is not a report but a forgery.
    AddAdCountReq forged;
    forged.adType = 1;
    forged.gameLevel = -1;
    clock_->Advance(devtest::kVideoSeconds);
    EXPECT_EQ(Call("addadcount", forged, session).Error().errorCode,
              static_cast<int>(GameError::BadRequest));
}

TEST_F(GameServerTest, AKindOrCodeTheTablesDoNotHoldIsRefused) {
    services_.Stop();
    options_.sevenPrizeTableFile.clear();
    Start();
    Session session = Connect("player-1");
    BindAccount(session, "1");
    WatchVideos(session, 6, static_cast<int>(SyncAdType::DailyBenifit));
    for (const char* type : {"other", "七日目标提现", "每日福利", " ", "tier"}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(Withdraw(session, "101", type).success);
    }
    // Without a seven-day prize table the server pays no seven-day prize.
    EXPECT_FALSE(Withdraw(session, "101", kSevenGoalType).success);
    EXPECT_FALSE(Withdraw(session, "9901").success);
    EXPECT_FALSE(Withdraw(session, "401", kDailyBenefitType).success);
    services_.Stop();
    auto ledger = ReadLedger(options_.dataDir);
    ASSERT_TRUE(ledger);
    EXPECT_TRUE(ledger->empty());
}

TEST_F(GameServerTest, ASecondServicesOnTheSameStoreIsRefusedAndNamesTheHolder) {
    DevServices second;
    std::string error;
    EXPECT_FALSE(second.Start(options_, &error));
    EXPECT_TRUE(second.StoreWasInUse());
    EXPECT_NE(error.find("in use by process " + std::to_string(getpid())), std::string::npos)
        << error;
    // The first still serves; once it stops, the store is free.
    Session session = Connect("player-1");
    EXPECT_FALSE(session.token.empty());
    services_.Stop();
    EXPECT_TRUE(second.Start(options_, &error)) << error;
    EXPECT_FALSE(second.StoreWasInUse());
    second.Stop();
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
    BindAccount(session, "1");
    EXPECT_TRUE(Withdraw(session, "101").success);

    services_.Stop();
    Start();
    EXPECT_EQ(secret(), firstSecret);
    SyncAdCountResp counts = CallGame("syncadcount", "", session.key, session.token)
                                 .Answer<SyncAdCountResp>();  // the old session is still open
    EXPECT_EQ(counts.adCoin, 3);
    EXPECT_EQ(counts.adCount, 3);
    EXPECT_FALSE(Withdraw(session, "102").success);  // the ledger remembers the payout
    ConnectResp resp;
    Connect("player-1", &resp);
    EXPECT_FALSE(resp.guest);
    EXPECT_EQ(resp.adCoin, 3);
}

}  // namespace

TEST_F(GameServerTest, VideoReportsQuickerThanTheAdCoolDownAreRefused) {
    // Each report some seconds after the one before; only those a video and its
    // cool-down apart from the last accepted one count.
    Session session = Connect("player-1");
    struct Case {
        double after;
        bool accepted;
    } cases[] = {{0, true}, {0, false}, {1, false}, {2, true}, {3, true}, {1.5, false}, {60, true}};
    int coins = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        clock_->Advance(c.after);
        AddAdCountReq video;
        video.adType = static_cast<int>(SyncAdType::Normal);
        GameReply reply = Call("addadcount", video, session);
        if (c.accepted) {
            ASSERT_TRUE(reply.Succeeded()) << reply.body;
            EXPECT_EQ(reply.Answer<SyncAdCountResp>().adCoin, ++coins);
        } else {
            EXPECT_EQ(reply.Error().errorCode, static_cast<int>(GameError::TooSoon));
        }
    }
    // Sixty forged reports at once give one coin at most.
    clock_->Advance(60);
    for (int i = 0; i < 60; ++i) {
        AddAdCountReq video;
        video.adType = static_cast<int>(SyncAdType::Normal);
        Call("addadcount", video, session);
    }
    GameReply sync = CallGame("syncadcount", "", session.key, session.token);
    EXPECT_EQ(sync.Answer<SyncAdCountResp>().adCoin, coins + 1);
}

// Reports made while the services' clock was a day ahead do not block the
// reports after it is set right.
TEST_F(GameServerTest, VideoReportsGoOnAfterTheClockIsSetBack) {
    Session session = Connect("player-1");
    AddAdCountReq video;
    video.adType = static_cast<int>(SyncAdType::Normal);
    clock_->Advance(86400);
    ASSERT_TRUE(Call("addadcount", video, session).Succeeded());
    clock_->Advance(-86400 + 60);
    GameReply reply = Call("addadcount", video, session);
    ASSERT_TRUE(reply.Succeeded()) << reply.body;
    EXPECT_EQ(reply.Answer<SyncAdCountResp>().adCoin, 2);
}
