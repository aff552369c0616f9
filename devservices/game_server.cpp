/*
 * Answers the game's account requests: sessions, ad coins, WeChat binding and withdrawals, all
 * kept in the database. Handle holds the database lock for a whole request; Open finds the session
 * and the key that reads the body, Dispatch runs one handler, and Seal writes the outcome under
 * that same key. A withdrawal passes through a check that fills a Payout without writing, and then
 * through Book, which writes it in one transaction. A refused withdrawal or binding is a
 * successful answer carrying false, while bad requests and store failures use the "fail" envelope.
 * CreateSchema must have run before the first request.
 */
#include "devservices/game_server.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "devservices/text_cipher.h"
#include "engine/sys/device.h"
#include "engine/sys/log.h"

namespace devservices {
namespace {

// Counted in bytes; an audit notice may have twice as many, 256.
constexpr size_t kMaxIdLength = 128;
constexpr size_t kSessionKeyLength = 16;  // AES-128, as the network key
// The stored level only rises, so an absurd report would stay with the player for good; this
// bounds it.
constexpr int kMaxGameLevel = 100000;

// Takes digits alone, with no sign or space. Nine digits at most keep the value inside an int
// (999,999,999 is below 2,147,483,647), so the conversion needs no overflow check.
std::optional<int> ParseDecimal(std::string_view text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Cost of the next withdrawal of a tier with `count` earlier ones: the whole
// cost text for a tier without limit, else the entry at position count.
std::optional<int> TierCost(const WithDrawConfig& tier, int count) {
    // The whole text must be one number here; a list such as "5,6" gives no cost.
    if (tier.maxCount == -1) return ParseDecimal(tier.costAdCoin);
    std::string_view list = tier.costAdCoin;
    // For "1,2,5" and a count of 1, the first round drops "1," and the second returns 2. A count
    // of 3 runs past the last entry and gives nothing.
    for (int position = 0;; ++position) {
        size_t comma = list.find(',');
        // Without a comma the substring runs to the end of the text, which covers the last entry.
        if (position == count) return ParseDecimal(list.substr(0, comma));
        if (comma == std::string_view::npos) return std::nullopt;
        list.remove_prefix(comma + 1);
    }
}

bool ValidId(const std::string& id) {
    return !id.empty() && id.size() <= kMaxIdLength;
}

template <class T>
std::optional<T> ReadRecord(const std::string& plain) {
    return engine::json::Read<T>(plain);
}

}  // namespace

// The database is held by reference and must outlive this object; the tables are taken over and
// not read from disk again.
GameServer::GameServer(Database& db, std::string networkKey, std::vector<WithDrawConfig> tiers,
                       std::vector<WithDrawVideoConfig> benefits,
                       std::shared_ptr<engine::ClockSource> clock)
    : db_(db),
      networkKey_(std::move(networkKey)),
      tiers_(std::move(tiers)),
      benefits_(std::move(benefits)),
      clock_(std::move(clock)) {}

// Can run at each start: tables and indexes that exist are left alone, and older stores get the
// columns they lack.
bool GameServer::CreateSchema() {
    std::lock_guard lock(db_.Mutex());
    // The unique index covers bound players only, since unbound ones all share the empty open_id.
    // The primary keys of the count tables are what Book's ON CONFLICT relies on, and that of
    // payout_requests keeps one answer per player and key.
    bool created = db_.Exec(R"(
        CREATE TABLE IF NOT EXISTS players (
            player_id TEXT PRIMARY KEY, game_id TEXT NOT NULL, ad_coin INTEGER NOT NULL DEFAULT 0,
            ad_count INTEGER NOT NULL DEFAULT 0, open_id TEXT NOT NULL DEFAULT '',
            user_id TEXT NOT NULL DEFAULT '', bound INTEGER NOT NULL DEFAULT 0,
            created INTEGER NOT NULL);
        CREATE UNIQUE INDEX IF NOT EXISTS players_open_id ON players(open_id) WHERE bound = 1;
        CREATE TABLE IF NOT EXISTS sessions (
            token TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players(player_id),
            sign_key TEXT NOT NULL, created INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS ad_reports (
            id INTEGER PRIMARY KEY, player_id TEXT NOT NULL, ad_type INTEGER NOT NULL,
            info TEXT NOT NULL, at INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS audit_notices (
            id INTEGER PRIMARY KEY, content TEXT NOT NULL, at INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS withdraw_counts (
            player_id TEXT NOT NULL, tier_id INTEGER NOT NULL, count INTEGER NOT NULL,
            PRIMARY KEY (player_id, tier_id));
        CREATE TABLE IF NOT EXISTS payouts (
            id INTEGER PRIMARY KEY, player_id TEXT NOT NULL, tier_id INTEGER NOT NULL,
            ordinal INTEGER NOT NULL, cost INTEGER NOT NULL, amount REAL NOT NULL,
            at INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS payout_requests (
            player_id TEXT NOT NULL, request_key TEXT NOT NULL, accepted INTEGER NOT NULL,
            at INTEGER NOT NULL, PRIMARY KEY (player_id, request_key));
        CREATE TABLE IF NOT EXISTS benefit_counts (
            player_id TEXT NOT NULL, row_id INTEGER NOT NULL, count INTEGER NOT NULL,
            PRIMARY KEY (player_id, row_id));
    )");
    if (!created) return false;
    // Columns added since the first stores: a store from before them gets them
    // with values that keep its meaning (its payouts were all tier withdrawals).
    return AddMissingColumns("payouts", {{"kind", "TEXT NOT NULL DEFAULT 'tier'"},
                                         {"type_text", "TEXT NOT NULL DEFAULT ''"}}) &&
           AddMissingColumns("players", {{"game_level", "INTEGER NOT NULL DEFAULT 0"},
                                         {"benefit_videos", "INTEGER NOT NULL DEFAULT 0"},
                                         {"last_video_ms", "INTEGER NOT NULL DEFAULT 0"}}) &&
           AddMissingColumns("benefit_counts", {{"video_mark", "INTEGER NOT NULL DEFAULT 0"}});
}

// SQLite has no "add column if missing", so the present columns are read first. Names and
// declarations are pasted into the statement because they cannot be bound, so they must be
// constants of the program. A NOT NULL column needs its default, which also fills the existing
// rows.
bool GameServer::AddMissingColumns(
    const std::string& table, const std::vector<std::pair<std::string, std::string>>& columns) {
    auto present = db_.Query("SELECT name FROM pragma_table_info(?)", {table});
    if (!present) return false;
    for (const auto& [name, declaration] : columns) {
        bool has = false;
        for (const SqlRow& column : *present) has = has || column.Text(0) == name;
        if (!has && !db_.Exec("ALTER TABLE " + table + " ADD COLUMN " + name + " " + declaration))
            return false;
    }
    return true;
}

std::string GameServer::Handle(std::string_view path, std::string_view token, std::string_view body,
                               const Fault& fault) {
    // Held from reading to writing, so that two requests cannot both see the same count or balance
    // and then both book on it.
    std::lock_guard lock(db_.Mutex());
    // Runs for a faulted request too, as the fault's answer has to be sealed with the right key.
    Exchange exchange = Open(path, token, body);
    // These kinds return before Dispatch, so a faulted withdrawal or video report leaves the books
    // as they were.
    if (fault.kind == Fault::Kind::Refuse || fault.kind == Fault::Kind::Garbage ||
        fault.kind == Fault::Kind::BadJson)
        return ApplyFault(exchange, fault);
    return Seal(exchange, Dispatch(exchange));
}

// Works out who is asking and which key the answer will use. A body is tried under the session
// key, then under the network key, then as clear JSON.
GameServer::Exchange GameServer::Open(std::string_view path, std::string_view token,
                                      std::string_view body) {
    Exchange exchange;
    exchange.path = std::string(path);
    // An unknown token leaves the session empty; the answer then goes under the network key, and
    // Dispatch refuses the paths that need a session.
    if (!token.empty()) exchange.session = FindSession(token);
    exchange.key = exchange.session ? exchange.session->key : networkKey_;
    exchange.underNetworkKey = !exchange.session;
    // No body means no key to find out; syncadcount works this way, as it reads no record.
    if (body.empty()) return exchange;

    std::vector<std::string> keys;
    if (exchange.session) keys.push_back(exchange.session->key);
    // Tried even when a session exists, because connect and checkaudit must come under the network
    // key whatever token is sent along.
    keys.push_back(networkKey_);
    for (const std::string& key : keys) {
        std::optional<std::string> plain = Decipher(body, key);
        // A wrong key can still yield some text, so a key is accepted only when the result parses
        // as JSON.
        if (plain && engine::json::Parse(*plain)) {
            exchange.key = key;
            exchange.underNetworkKey = key == networkKey_;
            exchange.plain = std::move(*plain);
            return exchange;
        }
    }
    if (engine::json::Parse(body)) {
        // Sent in clear (a client that has no session yet): answered in clear.
        exchange.key.clear();
        // Clear text does not count as sent under the network key, so connect and checkaudit are
        // refused in clear.
        exchange.underNetworkKey = false;
        exchange.plain = std::string(body);
        return exchange;
    }
    // The key chosen at the start stays in place, so the refusal is still enciphered for the
    // client.
    exchange.readable = false;
    return exchange;
}

// The record is JSON text inside the envelope's msg string, so the client parses twice: first the
// envelope, then msg. An empty key marks an exchange in clear.
std::string GameServer::Seal(const Exchange& exchange, const Outcome& outcome) const {
    Response envelope{outcome.ok ? "success" : "fail", outcome.msg};
    std::string json = engine::json::Write(envelope);
    return exchange.key.empty() ? json : Encipher(json, exchange.key);
}

// Handle passes three kinds here. The refusal is sealed like a real one, garbage is sent bare so
// that deciphering fails, and bad JSON is enciphered so that parsing fails instead.
std::string GameServer::ApplyFault(const Exchange& exchange, const Fault& fault) const {
    switch (fault.kind) {
        case Fault::Kind::Refuse:
            return Seal(exchange, {false, engine::json::Write(NetError{fault.code, "refused", 0})});
        case Fault::Kind::Garbage:
            return "%% not cipher text, not JSON %%";
        default: {
            const std::string text = "this is not JSON";
            return exchange.key.empty() ? text : Encipher(text, exchange.key);
        }
    }
}

// The order of the tests decides which error a client sees: an unknown path comes before an
// unreadable body, and that before a wrong key or a missing session.
GameServer::Outcome GameServer::Dispatch(const Exchange& exchange) {
    const std::string& path = exchange.path;
    bool known = path == "connect" || path == "checkaudit" || path == "syncadcount" ||
                 path == "addadcount" || path == "bindwechat" || path == "withdraw";
    if (!known) return Refusal(GameError::UnknownPath, "unknown path: " + path);
    if (!exchange.readable) return Refusal(GameError::BadRequest, "body is not readable");

    if (path == "connect" || path == "checkaudit") {
        // A body under the session key is refused here although Open could read it.
        if (!exchange.underNetworkKey)
            return Refusal(GameError::BadRequest, path + " must be sent under the network key");
        return path == "connect" ? Connect(exchange) : CheckAudit(exchange);
    }
    // The paths below act on the session's player, so the player comes from the token and not from
    // the body.
    if (!exchange.session) return Refusal(GameError::UnknownToken, "unknown token");
    const Session& session = *exchange.session;
    if (path == "syncadcount") return SyncAdCount(session);
    if (path == "addadcount") return AddAdCount(exchange, session);
    if (path == "bindwechat") return BindWeChat(exchange, session);
    return Withdraw(exchange, session);
}

// Sets ok to false, which Seal turns into a "fail" envelope with the NetError as its msg.
GameServer::Outcome GameServer::Refusal(GameError code, std::string text) {
    return {false, engine::json::Write(NetError{static_cast<int>(code), std::move(text), 0})};
}

GameServer::Outcome GameServer::StoreFailure() {
    return Refusal(GameError::StoreFailure, "store failure");
}

// Creates the player on the first connect and adds a new session with a token and key of its own
// on each one. Earlier session rows stay.
GameServer::Outcome GameServer::Connect(const Exchange& exchange) {
    std::optional<ConnectReq> req = ReadRecord<ConnectReq>(exchange.plain);
    // An empty gameId is accepted and only its length is limited; the playerId must not be empty.
    if (!req || !ValidId(req->playerId) || req->gameId.size() > kMaxIdLength)
        return Refusal(GameError::BadRequest, "connect needs a playerId");
    Session session{engine::Device::NewGuid(), req->playerId,
                    RandomAlphanumeric(kSessionKeyLength)};
    // OR IGNORE keeps the coins and binding of a known player, and the UPDATE then refreshes the
    // game id that the ignored insert left alone. The player row comes first because the session
    // refers to it.
    bool stored = db_.Transaction([&] {
        return db_.Run(
                   "INSERT OR IGNORE INTO players (player_id, game_id, created) VALUES (?, ?, ?)",
                   {req->playerId, req->gameId, Now()}) &&
               db_.Run("UPDATE players SET game_id = ? WHERE player_id = ?",
                       {req->gameId, req->playerId}) &&
               db_.Run(
                   "INSERT INTO sessions (token, player_id, sign_key, created) VALUES (?, ?, ?, ?)",
                   {session.token, session.playerId, session.key, Now()});
    });
    // Read back so that a returning player gets the stored balances; a new one starts with 0 coins
    // and 0 videos.
    std::optional<Player> player = stored ? FindPlayer(req->playerId) : std::nullopt;
    if (!player) return StoreFailure();
    engine::Log::Info("devservices: connect of player " + player->id);
    return Answer(
        ConnectResp{session.token, session.key, player->adCoin, player->adCount, !player->bound});
}

// Needs no session: the notice is stored with its time and tied to no player.
GameServer::Outcome GameServer::CheckAudit(const Exchange& exchange) {
    std::optional<CheckAuditReq> req = ReadRecord<CheckAuditReq>(exchange.plain);
    if (!req || req->content.empty() || req->content.size() > kMaxIdLength * 2)
        return Refusal(GameError::BadRequest, "checkaudit needs a content");
    if (!db_.Run("INSERT INTO audit_notices (content, at) VALUES (?, ?)", {req->content, Now()}))
        return StoreFailure();
    engine::Log::Info("devservices: audit notice " + req->content);
    // An empty record, as there is nothing to report but success.
    return {true, "{}"};
}

GameServer::Outcome GameServer::SyncAdCount(const Session& session) {
    std::optional<Player> player = FindPlayer(session.playerId);
    if (!player) return StoreFailure();
    return Answer(SyncAdCountResp{player->adCoin, player->adCount});
}

// Checks the kind, the level and the time since the last accepted video before it writes anything,
// then answers with the new totals.
GameServer::Outcome GameServer::AddAdCount(const Exchange& exchange, const Session& session) {
    std::optional<AddAdCountReq> req = ReadRecord<AddAdCountReq>(exchange.plain);
    if (!req) return Refusal(GameError::BadRequest, "addadcount needs an AddAdCountReq");
    // A normal video earns one ad coin and counts; a daily-benefit video (watched
    // for a withdrawal) is recorded only, as the game counts it.
    int counted;
    if (req->adType == static_cast<int>(SyncAdType::Normal))
        counted = 1;
    else if (req->adType == static_cast<int>(SyncAdType::DailyBenifit))
        counted = 0;
    else
        return Refusal(GameError::BadRequest, "unknown adType");
    if (req->gameLevel < 0 || req->gameLevel > kMaxGameLevel)
        return Refusal(GameError::BadRequest, "gameLevel out of range");
    std::optional<Player> before = FindPlayer(session.playerId);
    if (!before) return StoreFailure();
    // No player watches videos faster than the shortest one plays: a quicker
    // report is a forged one. A last report stamped later than now (the
    // services' clock was set back since) blocks nothing: only a report within
    // the interval before now does.
    const int64_t since = before->lastVideoMs > 0 ? NowMs() - before->lastVideoMs : -1;
    // With an interval of 15,000 ms, a report 10,000 ms after the last is refused and one after
    // exactly 15,000 passes. A player without an earlier video has -1 and passes. A refusal does
    // not move last_video_ms, so the wait runs from the last accepted report.
    if (since >= 0 && since < adReportIntervalMs_) {
        engine::Log::Info("devservices: video report sooner than the shortest video refused");
        return Refusal(GameError::TooSoon, "video reported too soon after the last");
    }
    // Counted apart from ad_count; CheckBenefitVideos measures the daily benefits against this
    // total.
    int64_t benefit = req->adType == static_cast<int>(SyncAdType::DailyBenifit) ? 1 : 0;
    // The report and the totals are written together or not at all. Both kinds of video move
    // last_video_ms, so they share one interval, and MAX keeps a lower level from replacing a
    // higher one.
    bool stored = db_.Transaction([&] {
        return db_.Run("INSERT INTO ad_reports (player_id, ad_type, info, at) VALUES (?, ?, ?, ?)",
                       {session.playerId, int64_t{req->adType}, engine::json::Write(req->aAdInfo),
                        Now()}) &&
               db_.Run(
                   "UPDATE players SET ad_coin = ad_coin + ?, ad_count = ad_count + ?, "
                   "benefit_videos = benefit_videos + ?, last_video_ms = ?, "
                   "game_level = MAX(game_level, ?) WHERE player_id = ?",
                   {int64_t{counted}, int64_t{counted}, benefit, NowMs(),
                    int64_t{req->gameLevel}, session.playerId});
    });
    std::optional<Player> player = stored ? FindPlayer(session.playerId) : std::nullopt;
    if (!player) return StoreFailure();
    return Answer(SyncAdCountResp{player->adCoin, player->adCount});
}

GameServer::Outcome GameServer::BindWeChat(const Exchange& exchange, const Session& session) {
    std::optional<BindWeChatReq> req = ReadRecord<BindWeChatReq>(exchange.plain);
    if (!req) return Refusal(GameError::BadRequest, "bindwechat needs a BindWeChatReq");
    // Unusable ids are answered as not bound rather than as a bad request.
    if (!ValidId(req->openId) || !ValidId(req->userId)) return Answer(BindWeChatResp{false});
    auto row = db_.QueryRow("SELECT open_id, user_id, bound FROM players WHERE player_id = ?",
                            {session.playerId});
    if (!row) return StoreFailure();
    if (row->Int(2) == 1)  // already bound: the same account again is fine, another is not
        return Answer(BindWeChatResp{row->Text(0) == req->openId && row->Text(1) == req->userId});
    // Asked before the update, because the unique index would turn a taken account into a store
    // failure instead of a plain false.
    auto other = db_.QueryRow("SELECT player_id FROM players WHERE bound = 1 AND open_id = ?",
                              {req->openId});
    if (other) {
        engine::Log::Info("devservices: WeChat account already bound to another player");
        return Answer(BindWeChatResp{false});
    }
    if (!db_.Run("UPDATE players SET open_id = ?, user_id = ?, bound = 1 WHERE player_id = ?",
                 {req->openId, req->userId, session.playerId}))
        return StoreFailure();
    return Answer(BindWeChatResp{true});
}

// Runs in a fixed order: validate, record the level, replay a known request key, check by
// withdrawal type, then book. The reason for a refusal goes to the log, while the client gets
// false and its balances.
GameServer::Outcome GameServer::Withdraw(const Exchange& exchange, const Session& session) {
    std::optional<WithdrawReq> req = ReadRecord<WithdrawReq>(exchange.plain);
    if (!req || req->withDrawType.size() > kMaxIdLength || req->requestKey.size() > kMaxIdLength)
        return Refusal(GameError::BadRequest, "withdraw needs a WithdrawReq");
    if (req->gameLevel < 0 || req->gameLevel > kMaxGameLevel)
        return Refusal(GameError::BadRequest, "gameLevel out of range");
    // The level the request reports goes on the books with the videos' ones.
    if (!db_.Run("UPDATE players SET game_level = MAX(game_level, ?) WHERE player_id = ?",
                 {int64_t{req->gameLevel}, session.playerId}))
        return StoreFailure();
    // Read after the level update, so the checks below already see the level this request reports.
    std::optional<Player> player = FindPlayer(session.playerId);
    if (!player) return StoreFailure();
    const std::string& key = req->requestKey;
    // A retry under the same key gets the first verdict with the current balances, and nothing is
    // booked again. A refusal is replayed as well, so a player who has earned enough since needs a
    // new key.
    if (std::optional<bool> first = FirstAnswer(player->id, key)) {
        engine::Log::Info("devservices: withdrawal request " + key + " of player " + player->id +
                          " answered again as first answered");
        return Answer(WithdrawResp{*first, player->adCoin, player->adCount});
    }

    // The code is the row times 100 plus the ordinal: "302" is row 3, ordinal 2. "300" has ordinal
    // 0 and "7" has row 0, so both are refused below, as is text that is not a number.
    std::optional<int> code = ParseDecimal(req->withdrawId);
    int row = code ? *code / 100 : 0, ordinal = code ? *code % 100 : 0;
    Payout payout;
    bool repeat = false;
    std::string refusal;
    // The first matching test sets the refusal; an empty text after the chain means that the
    // request may be paid or was paid before.
    if (!player->bound) {
        refusal = "no WeChat account bound";
    } else if (row < 1 || ordinal < 1) {
        refusal = "not a tier code: " + req->withdrawId;
    } else if (req->withDrawType.empty()) {
        refusal = CheckTier(*player, row, ordinal, &payout, &repeat);
    } else if (req->withDrawType == kDailyBenefitType) {
        refusal = CheckBenefit(*player, row, ordinal, &payout, &repeat);
    } else if (req->withDrawType == kSevenGoalType) {
        refusal = CheckSevenPrize(*player, row, ordinal, &payout, &repeat);
    } else {
        // A kind without rules of its own would be paid without limit.
        refusal = "unknown withdrawal type";
    }
    if (!refusal.empty()) {
        engine::Log::Info("devservices: withdrawal refused for player " + player->id + ": " +
                          refusal);
        // The verdict is stored before it is sent; if that fails, the client gets a store failure
        // instead of a false that a retry might contradict.
        if (!RememberAnswer(player->id, key, false)) return StoreFailure();
        return Answer(WithdrawResp{false, player->adCoin, player->adCount});
    }
    // Accepted again without a charge: the count or the ledger shows this withdrawal as paid. The
    // new key is stored as accepted so that its own retries are replayed.
    if (repeat) {
        engine::Log::Info("devservices: withdrawal " + req->withdrawId + " of player " +
                          player->id + " is already booked");
        if (!RememberAnswer(player->id, key, true)) return StoreFailure();
        return Answer(WithdrawResp{true, player->adCoin, player->adCount});
    }
    if (!Book(*player, payout, req->withDrawType, key)) return StoreFailure();
    engine::Log::Info("devservices: " + payout.kind + " withdrawal " + req->withdrawId +
                      " booked for player " + player->id);
    // Booked: the answer is an acceptance whatever the balances read back.
    std::optional<Player> after = FindPlayer(session.playerId);
    // If the player cannot be read back, the balance is worked out: 10 coins less a cost of 3
    // gives 7.
    return Answer(after ? WithdrawResp{true, after->adCoin, after->adCount}
                        : WithdrawResp{true, player->adCoin - payout.cost, player->adCount});
}

// Returns the reason for a refusal, or empty text with either the payout filled in or repeat set.
// It writes nothing; Withdraw acts on the result under the same lock.
std::string GameServer::CheckTier(const Player& player, int row, int ordinal, Payout* payout,
                                  bool* repeat) {
    const WithDrawConfig* tier = FindTier(row);
    if (!tier) return "unknown tier " + std::to_string(row);
    // -1 means no limit; 0 and anything below -1 switch the tier off.
    if (tier->maxCount == 0 || tier->maxCount < -1) return "tier disabled";
    int count = CountOf("withdraw_counts", player.id, row);
    // With 2 of 3 withdrawals booked, ordinal 2 is a repeat, 3 is the next and 4 is out of order.
    // The repeat test comes before the limit, so that a retry of the last one is still accepted
    // when the tier is used up.
    if (tier->maxCount > 0) {
        // The ordinal names the withdrawal: one already booked is a repeat.
        if (ordinal <= count) {
            *repeat = true;
            return "";
        }
        if (count >= tier->maxCount) return "tier used up";
        if (ordinal != count + 1) return "withdrawal out of order";
    } else if (ordinal != 1) {
        // Since the code is the same each time here, only the request key tells a retry from a new
        // withdrawal. The ledger still numbers these payouts by count + 1.
        return "a tier without limit has only ordinal 1";
    }
    std::optional<int> cost = TierCost(*tier, count);
    if (!cost) return "tier has no cost for this withdrawal";
    // Having exactly the cost is enough; 5 coins pay for 5.
    if (*cost > player.adCoin) return "not enough ad coins";
    // A tier that passes is booked as Review from an amount of 1.0 upwards and as Tier below that.
    if (std::string level = CheckTierLevel(player, *tier, count); !level.empty()) return level;
    *payout = {tier->amount >= 1.0f ? LedgerKind::Review : LedgerKind::Tier,
               row,
               count + 1,
               *cost,
               tier->amount,
               "withdraw_counts"};
    return "";
}

// Costs no ad coins; the player pays with daily-benefit videos watched since this row's last
// payout. Ordinals follow the rule of the limited tiers.
std::string GameServer::CheckBenefit(const Player& player, int row, int ordinal, Payout* payout,
                                     bool* repeat) {
    const WithDrawVideoConfig* benefit = FindBenefit(row);
    if (!benefit) return "unknown daily-benefit row " + std::to_string(row);
    int count = CountOf("benefit_counts", player.id, row);
    if (ordinal <= count) {
        *repeat = true;
        return "";
    }
    if (count >= benefit->number) return "daily-benefit row used up";
    if (ordinal != count + 1) return "withdrawal out of order";
    // The payout carries the player's present video total; Book stores it as the row's mark, so
    // the videos up to now do not count for its next payout.
    if (std::string videos = CheckBenefitVideos(player, *benefit); !videos.empty()) return videos;
    *payout = {LedgerKind::DailyBenefit, row, ordinal, 0, benefit->amount, "benefit_counts",
               player.benefitVideos};
    return "";
}

std::string GameServer::CheckTierLevel(const Player& player, const WithDrawConfig& tier,
                                       int count) {
    // The least level of the next withdrawal: the entry at position count, the
    // last entry for a tier without limit; no entries = no least level.
    std::vector<int> levels;
    std::string_view list = tier.songCount;
    while (!list.empty()) {
        size_t comma = list.find(',');
        std::optional<int> level = ParseDecimal(list.substr(0, comma));
        // One bad entry blocks the tier even if it is not the entry needed, so "5,,6" refuses all
        // its withdrawals.
        if (!level) return "tier has an unreadable least level";
        levels.push_back(*level);
        // Drops the entry with its comma, or the whole rest at the last entry, which ends the
        // loop.
        list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
    }
    if (levels.empty()) return "";
    // A count past the list stays on the last entry: for "5,10,20" a count of 1 asks for level 10
    // and a count of 7 for level 20.
    size_t position = std::min(static_cast<size_t>(count), levels.size() - 1);
    // The count plays no part without a limit, and the first entry holds for each withdrawal.
    if (tier.maxCount == -1) position = 0;
    if (player.gameLevel < levels[position])
        return "game level " + std::to_string(player.gameLevel) + " below the tier's " +
               std::to_string(levels[position]);
    return "";
}

// Turns the largest share one video can fill into the fewest videos that can fill the row, and
// compares that with the videos since the row's mark.
std::string GameServer::CheckBenefitVideos(const Player& player, const WithDrawVideoConfig& row) {
    // Also keeps the division below from dividing by zero.
    if (row.randomRatioMax <= 0) return "daily-benefit row no video fills";
    // Shares are summed in single precision by the game: a little slack keeps
    // the count from asking one video more than the game did.
    int64_t needed = static_cast<int64_t>(std::ceil(1.0 / row.randomRatioMax - 1e-4));
    // A very large share such as 20000 would otherwise come out as 0 videos.
    needed = std::max<int64_t>(needed, 1);
    auto mark = db_.QueryRow(
        "SELECT video_mark FROM benefit_counts WHERE player_id = ? AND row_id = ?",
        {player.id, int64_t{row.id}});
    // With 7 videos in total and a mark of 4, 3 count. A row not yet paid has no mark and counts
    // from 0. Marks are kept per row, so one video counts towards several rows.
    int64_t since = player.benefitVideos - (mark ? mark->Int(0) : 0);
    if (since < needed)
        return std::to_string(since) + " videos since the row's last payout, " +
               std::to_string(needed) + " needed";
    return "";
}

// Has no count table: the ledger itself tells whether the prize was paid, and the empty table name
// in the payout makes Book skip the counting.
std::string GameServer::CheckSevenPrize(const Player& player, int row, int ordinal, Payout* payout,
                                        bool* repeat) {
    auto prize = std::find_if(prizes_.begin(), prizes_.end(),
                              [row](const SevenGoalWithDrawItemConfig& p) { return p.id == row; });
    if (prize == prizes_.end()) return "unknown seven-day prize " + std::to_string(row);  // or no table
    // The code for prize 5 is therefore 501; 502 is refused.
    if (ordinal != 1) return "a seven-day prize is paid once";
    // The kind is part of the question because tiers and daily benefits use the same tier_id
    // column, and their row numbers can be equal.
    auto booked = db_.QueryRow(
        "SELECT COUNT(*) FROM payouts WHERE player_id = ? AND kind = ? AND tier_id = ?",
        {player.id, std::string(LedgerKind::SevenGoal), int64_t{row}});
    if (booked && booked->Int(0) > 0) {
        *repeat = true;
        return "";
    }
    *payout = {LedgerKind::SevenGoal, row, 1, 0, prize->actualAmount, ""};
    return "";
}

// The name picks one of two fixed statements and is not pasted into the SQL; other names read
// withdraw_counts. No row means that nothing was paid yet.
int GameServer::CountOf(const std::string& table, const std::string& playerId, int row) {
    const char* query =
        table == "benefit_counts"
            ? "SELECT count FROM benefit_counts WHERE player_id = ? AND row_id = ?"
            : "SELECT count FROM withdraw_counts WHERE player_id = ? AND tier_id = ?";
    auto found = db_.QueryRow(query, {playerId, int64_t{row}});
    return found ? static_cast<int>(found->Int(0)) : 0;
}

// Raises the count, takes the coins, writes the ledger line and stores the answer in one
// transaction, so a failure in the middle leaves neither a charge without a payout nor the
// reverse. It checks nothing itself and relies on the check made before it under the same lock.
bool GameServer::Book(const Player& player, const Payout& payout, const std::string& typeText,
                      const std::string& requestKey) {
    return db_.Transaction([&] {
        // Stays true for a seven-day prize, which has no count to raise.
        bool counted = true;
        if (payout.countTable == "withdraw_counts")
            counted = db_.Run(
                "INSERT INTO withdraw_counts (player_id, tier_id, count) VALUES (?, ?, 1) "
                "ON CONFLICT (player_id, tier_id) DO UPDATE SET count = count + 1",
                {player.id, int64_t{payout.row}});
        else if (payout.countTable == "benefit_counts")
            counted = db_.Run(
                "INSERT INTO benefit_counts (player_id, row_id, count, video_mark) "
                "VALUES (?, ?, 1, ?) ON CONFLICT (player_id, row_id) DO UPDATE SET "
                "count = count + 1, video_mark = excluded.video_mark",
                {player.id, int64_t{payout.row}, payout.videoMark});
        // Daily benefits and seven-day prizes have cost 0, so the subtraction leaves their coins
        // as they are. A failed step skips the ones after it.
        return counted &&
               db_.Run("UPDATE players SET ad_coin = ad_coin - ? WHERE player_id = ?",
                       {int64_t{payout.cost}, player.id}) &&
               db_.Run(
                   "INSERT INTO payouts (player_id, tier_id, ordinal, cost, amount, at, kind, "
                   "type_text) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                   {player.id, int64_t{payout.row}, int64_t{payout.ordinal},
                    int64_t{payout.cost}, payout.amount, Now(), payout.kind, typeText}) &&
               RememberAnswer(player.id, requestKey, true);
    });
}

// Nothing means no key or a key not seen before; otherwise the value is the stored verdict, so an
// earlier refusal (false) differs from no answer at all. Keys are kept per player, so two players
// may use the same one.
std::optional<bool> GameServer::FirstAnswer(const std::string& playerId,
                                            const std::string& requestKey) {
    if (requestKey.empty()) return std::nullopt;
    auto row = db_.QueryRow(
        "SELECT accepted FROM payout_requests WHERE player_id = ? AND request_key = ?",
        {playerId, requestKey});
    if (!row) return std::nullopt;
    return row->Int(0) == 1;
}

bool GameServer::RememberAnswer(const std::string& playerId, const std::string& requestKey,
                                bool accepted) {
    // A request without a key has nothing to replay, which is no failure; returning false would
    // undo Book's transaction.
    if (requestKey.empty()) return true;
    // OR IGNORE lets the first verdict stand if the key is already stored.
    return db_.Run(
        "INSERT OR IGNORE INTO payout_requests (player_id, request_key, accepted, at) "
        "VALUES (?, ?, ?, ?)",
        {playerId, requestKey, int64_t{accepted ? 1 : 0}, Now()});
}

std::optional<GameServer::Session> GameServer::FindSession(std::string_view token) {
    auto row = db_.QueryRow("SELECT token, player_id, sign_key FROM sessions WHERE token = ?",
                            {std::string(token)});
    if (!row) return std::nullopt;
    return Session{row->Text(0), row->Text(1), row->Text(2)};
}

std::optional<GameServer::Player> GameServer::FindPlayer(const std::string& id) {
    auto row = db_.QueryRow(
        "SELECT player_id, ad_coin, ad_count, bound, game_level, benefit_videos, last_video_ms "
        "FROM players WHERE player_id = ?",
        {id});
    if (!row) return std::nullopt;
    // Filled by position, so the SELECT list, these indexes and the members of Player must change
    // together.
    return Player{row->Text(0),
                  static_cast<int>(row->Int(1)),
                  static_cast<int>(row->Int(2)),
                  row->Int(3) == 1,
                  static_cast<int>(row->Int(4)),
                  row->Int(5),
                  row->Int(6)};
}

// The pointer leads into tiers_ and is valid while that vector is unchanged; of two rows with the
// same id the first is used.
const WithDrawConfig* GameServer::FindTier(int id) const {
    for (const WithDrawConfig& tier : tiers_)
        if (tier.id == id) return &tier;
    return nullptr;
}

const WithDrawVideoConfig* GameServer::FindBenefit(int id) const {
    for (const WithDrawVideoConfig& row : benefits_)
        if (row.id == id) return &row;
    return nullptr;
}

// Whole seconds, for the created and at columns; last_video_ms uses NowMs instead.
int64_t GameServer::Now() const {
    return static_cast<int64_t>(clock_->UtcNow().UnixSeconds());
}

// Multiplied before the cut to an integer, so a fraction of a second given by the clock is kept
// for the interval test. Both times come from the same clock, so a clock passed in the options
// drives them together.
int64_t GameServer::NowMs() const {
    return static_cast<int64_t>(clock_->UtcNow().UnixSeconds() * 1000.0);
}

}  // namespace devservices
