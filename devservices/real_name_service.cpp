/*
 * Answers signed form posts that register a player's name and identity number, look the result up
 * later or record a login. Handle takes the database mutex and passes the post to Answer, which
 * checks path, members, signature, values and time in that order before it calls Verify, Query or
 * LoginReport. These share the identities table: Verify writes a player's row with its pi, and the
 * other two compare the pi they are shown with that row. CreateSchema has to run before requests
 * come in.
 */
#include "devservices/real_name_service.h"

#include <charconv>
#include <map>
#include <set>

#include "devservices/id_card.h"
#include "engine/crypto/crypto.h"
#include "engine/sys/device.h"
#include "engine/sys/log.h"

namespace devservices {
namespace {

constexpr size_t kMaxIdLength = 128;
constexpr size_t kMaxNameLength = 64;  // bytes of UTF-8

// The exact member names of each path, without sign. Answer compares them as a set, so a new
// member has to be added here before a request may carry it.
const std::map<std::string_view, std::set<std::string>>& PathMembers() {
    static const std::map<std::string_view, std::set<std::string>> members{
        {"api/open/realNameAuth", {"app_id", "id_card", "player_id", "real_name", "sub_app_id"}},
        {"api/open/queryRealName", {"app_id", "player_id", "sub_app_id", "time"}},
        {"api/open/loginReport", {"app_id", "pi", "player_id", "sub_app_id", "time"}},
    };
    return members;
}

CheckIDResp Failure(RealNameCode code, std::string msg) {
    CheckIDResp resp;
    resp.code = static_cast<int>(code);
    resp.msg = std::move(msg);
    return resp;
}

bool IsDecimal(const std::string& text) {
    if (text.empty() || text.size() > 20) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool PlausibleName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    // Bytes are read as unsigned: those of a multi-byte UTF-8 character are 0x80 or higher and
    // would be negative, and so below 0x20, where char is signed.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return name.find_first_not_of(' ') != std::string::npos;
}

// Equal texts, compared in time that does not depend on where they differ.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace

RealNameService::RealNameService(Database& db, std::string appSecret, bool pendingVerifications,
                                 std::shared_ptr<engine::ClockSource> clock)
    : db_(db),
      appSecret_(std::move(appSecret)),
      pendingVerifications_(pendingVerifications),
      clock_(std::move(clock)) {}

// Repeated calls keep existing tables and rows. The index on id_card serves the lookup by number
// and is not unique, since several players may verify with the same name and number.
bool RealNameService::CreateSchema() {
    std::lock_guard lock(db_.Mutex());
    return db_.Exec(R"(
        CREATE TABLE IF NOT EXISTS identities (
            player_id TEXT PRIMARY KEY, real_name TEXT NOT NULL, id_card TEXT NOT NULL,
            status INTEGER NOT NULL, pi TEXT NOT NULL, at INTEGER NOT NULL);
        CREATE INDEX IF NOT EXISTS identities_card ON identities(id_card);
        CREATE TABLE IF NOT EXISTS login_reports (
            id INTEGER PRIMARY KEY, player_id TEXT NOT NULL, pi TEXT NOT NULL, at INTEGER NOT NULL);
    )");
}

std::string RealNameService::Signature(std::string_view query, std::string_view secret) {
    std::string text(query);
    text += ':';
    text += secret;
    return engine::crypto::Md5Hex(text);
}

std::string RealNameService::Handle(std::string_view path, std::string_view body,
                                    const Fault& fault, std::string_view identityHeader) {
    switch (fault.kind) {
        case Fault::Kind::Refuse:
            return engine::json::Write(Failure(static_cast<RealNameCode>(fault.code), "refused"));
        case Fault::Kind::Garbage:
            return "%% not JSON %%";
        case Fault::Kind::BadJson:
            return "this is not JSON";
        default:
            break;
    }
    // Held for the whole answer: Verify looks up a holder and then writes, and no other request
    // may come between. The private methods take no lock themselves and rely on this one.
    std::lock_guard lock(db_.Mutex());
    return engine::json::Write(Answer(path, body, identityHeader));
}

CheckIDResp RealNameService::Answer(std::string_view path, std::string_view body,
                                    std::string_view identityHeader) {
    auto expected = PathMembers().find(path);
    if (expected == PathMembers().end()) return Failure(RealNameCode::BadRequest, "unknown path");
    std::optional<FormPairs> pairs = ParseForm(body);
    if (!pairs) return Failure(RealNameCode::BadRequest, "malformed form body");

    // The members, each once, exactly the expected ones plus "sign".
    std::map<std::string, std::string> members;
    std::string sign;
    bool hasSign = false;
    // sign is kept apart since it is not part of the signed text. emplace fails on a key already
    // present, so a doubled member is refused rather than dropped unnoticed.
    for (auto& [key, value] : *pairs) {
        if (key == "sign") {
            if (hasSign) return Failure(RealNameCode::BadRequest, "sign given twice");
            hasSign = true;
            sign = value;
        } else if (!members.emplace(key, value).second) {
            return Failure(RealNameCode::BadRequest, "member given twice: " + key);
        }
    }
    std::set<std::string> keys;
    for (const auto& member : members) keys.insert(member.first);
    // Set equality refuses missing and surplus members alike. After it, the lookups by name below
    // find the path's own members instead of inserting empty ones.
    if (!hasSign || keys != expected->second)
        return Failure(RealNameCode::BadRequest, "members do not match the path");

    std::string query;
    for (const auto& [key, value] : members) {  // std::map: alphabetical order
        if (!query.empty()) query += '&';
        query += key + "=" + value;
    }
    // Signature yields lower-case hex, so A to F are folded to accept a digest sent in upper case.
    std::string lowerSign = sign;
    for (char& c : lowerSign)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    if (!SameText(lowerSign, Signature(query, appSecret_))) {
        engine::Log::Info("devservices: real-name request with a bad signature refused");
        return Failure(RealNameCode::BadSignature, "bad signature");
    }

    const std::string& playerId = members["player_id"];
    // time is tested with count first: realNameAuth has no such member, and operator[] would
    // insert an empty one that IsDecimal rejects.
    if (playerId.empty() || playerId.size() > kMaxIdLength || !IsDecimal(members["app_id"]) ||
        !IsDecimal(members["sub_app_id"]) || (members.count("time") && !IsDecimal(members["time"])))
        return Failure(RealNameCode::BadRequest, "bad member value");
    if (members.count("time")) {
        const std::string& text = members["time"];
        int64_t time = 0;
        // IsDecimal lets 20 digits through, which may exceed int64_t; that sets ec and leaves time
        // at 0. With the default window of 300 and a clock at 1000, times 700 to 1300 pass, while
        // 699 and 1301 are stale.
        auto parsed = std::from_chars(text.data(), text.data() + text.size(), time);
        int64_t age = Now() - time;
        if (parsed.ec != std::errc() || age > signatureWindow_ || age < -signatureWindow_) {
            engine::Log::Info("devservices: real-name request with a stale time refused");
            return Failure(RealNameCode::Stale, "request time outside the signature window");
        }
    }

    if (path == "api/open/realNameAuth")
        return Verify(playerId, members["real_name"], members["id_card"]);
    if (path == "api/open/queryRealName") return Query(playerId, identityHeader);
    return LoginReport(playerId, members["pi"]);
}

// An identity that does not pass is no protocol error: code and status both stay 0, and name and
// number are echoed as sent.
CheckIDResp RealNameService::Verify(const std::string& playerId, const std::string& name,
                                    const std::string& idCard) {
    CheckIDResp resp;
    std::optional<IdCardNumber> card = ParseIdCard(idCard, Today());
    // A number already verified under another name does not pass either.
    std::optional<Identity> holder = card ? FindIdentity(true, card->text) : std::nullopt;
    if (!card || !PlausibleName(name) || (holder && holder->realName != name)) {
        resp.data.real_name = name;
        resp.data.id_card = idCard;
        resp.msg = "identity not verified";
        return resp;
    }
    // A holder's pi is reused, so one number has the same pi under several player ids; a number
    // not yet held gets a fresh one. Status 2 is left for Query to complete.
    Identity identity{playerId, name, card->text, holder ? holder->pi : engine::Device::NewGuid(),
                      pendingVerifications_ ? 2 : 1};
    // A player has one row: verifying again with another number replaces the old record, its pi
    // included.
    if (!db_.Run("INSERT INTO identities (player_id, real_name, id_card, status, pi, at) "
                 "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (player_id) DO UPDATE SET "
                 "real_name = excluded.real_name, id_card = excluded.id_card, "
                 "status = excluded.status, pi = excluded.pi, at = excluded.at",
                 {identity.playerId, identity.realName, identity.idCard, int64_t{identity.status},
                  identity.pi, Now()}))
        return Failure(RealNameCode::BadRequest, "store failure");
    resp.data = Info(identity);
    resp.msg = "ok";
    return resp;
}

CheckIDResp RealNameService::Query(const std::string& playerId, std::string_view identityHeader) {
    CheckIDResp resp;
    std::optional<Identity> identity = FindIdentity(false, playerId);
    if (!identity) {
        resp.msg = "no verification for this player";
        return resp;
    }
    if (!SameText(identity->pi, identityHeader)) {
        engine::Log::Info("devservices: identity query without the player's pi refused");
        return Failure(RealNameCode::NotYours, "not the identity of this device");
    }
    // Verify answered 2; the first query with the right pi answers 1, since the local copy is
    // changed along with the row.
    if (identity->status == 2) {  // a pending verification completes at the next query
        identity->status = 1;
        db_.Run("UPDATE identities SET status = 1 WHERE player_id = ?", {playerId});
    }
    resp.data = Verdict(*identity);
    resp.msg = "ok";
    return resp;
}

CheckIDResp RealNameService::LoginReport(const std::string& playerId, const std::string& pi) {
    std::optional<Identity> identity = FindIdentity(false, playerId);
    // Here pi comes from the signed members, not the header. Status 0 is barred but 2 is not, so a
    // pending identity may report a login.
    if (!identity || identity->status == 0 || !SameText(identity->pi, pi))
        return Failure(RealNameCode::NotVerified, "no verified identity for this player");
    if (!db_.Run("INSERT INTO login_reports (player_id, pi, at) VALUES (?, ?, ?)",
                 {playerId, pi, Now()}))
        return Failure(RealNameCode::BadRequest, "store failure");
    CheckIDResp resp;
    resp.data = Verdict(*identity);
    resp.msg = "ok";
    return resp;
}

std::optional<RealNameService::Identity> RealNameService::FindIdentity(bool byCard,
                                                                       const std::string& value) {
    // Both statements select the columns in the same order, because the row is read by position
    // below.
    auto row = db_.QueryRow(byCard ? "SELECT player_id, real_name, id_card, pi, status FROM "
                                     "identities WHERE id_card = ? ORDER BY at LIMIT 1"
                                   : "SELECT player_id, real_name, id_card, pi, status FROM "
                                     "identities WHERE player_id = ?",
                            {value});
    if (!row) return std::nullopt;
    return Identity{row->Text(0), row->Text(1), row->Text(2), row->Text(3),
                    static_cast<int>(row->Int(4))};
}

// Age is worked out anew from the stored number, so it rises on a birthday without a write. A
// number that does not parse gives 0, which Verdict reports as a minor.
IDInfo RealNameService::Info(const Identity& identity) const {
    IDInfo info;
    info.real_name = identity.realName;
    info.id_card = identity.idCard;
    std::optional<IdCardNumber> card = ParseIdCard(identity.idCard, Today());
    info.age = card ? AgeOn(*card, Today()) : 0;
    info.status = identity.status;
    info.ids.md5_id_card = engine::crypto::Md5Hex(identity.idCard);
    info.pi = identity.pi;
    return info;
}

IDInfo RealNameService::Verdict(const Identity& identity) const {
    IDInfo full = Info(identity);
    IDInfo verdict;
    verdict.status = full.status;
    // An age of 35 becomes 18 and 17 becomes 0, so the answer tells adult from minor but not the
    // age.
    verdict.age = full.age >= 18 ? 18 : 0;
    verdict.pi = full.pi;
    return verdict;
}

// Birth dates are compared with the local calendar day, so the clock's offset is added; Now stays
// in UTC for stored and signed times.
engine::DateTime RealNameService::Today() const {
    engine::DateTime utc = clock_->UtcNow();
    return utc + clock_->LocalOffset(utc);
}

int64_t RealNameService::Now() const {
    return static_cast<int64_t>(clock_->UtcNow().UnixSeconds());
}

}  // namespace devservices
