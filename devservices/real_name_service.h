#pragma once
// The real-name service: checks a name and a national identity number, answers
// queries of an earlier check by player id and records login reports.
//
// Wire format. Each path is a form POST (application/x-www-form-urlencoded)
// whose values are percent-encoded; the answer is the JSON of `CheckIDResp` in
// clear. Members, besides "sign":
//   "api/open/realNameAuth"   app_id, id_card, player_id, real_name, sub_app_id
//   "api/open/queryRealName"  app_id, player_id, sub_app_id, time
//   "api/open/loginReport"    app_id, pi, player_id, sub_app_id, time
// "sign" is the lower-case hex MD5 of the query q followed by ":" and the app
// secret, where q is the other members, decoded, written "key=value" in
// alphabetical order of the keys and joined by "&" (the text the game signs;
// the game sends values as text, which decoding leaves as they are). A "time"
// more than the signature window away from the service's clock is refused.
// A verification answers the whole record to the one who sent its name and
// number. Every other answer is the verdict alone, what the game needs to let a
// player in: `status`, an age verdict (`age` 18 for an adult, 0 for a minor) and
// `pi` (which login reports quote back); never a name, a number or its digest.
// Every client signs with the one app secret, so a signature does not tell who
// asks: a query about a verified player is answered only when the request shows
// that player's `pi` in the header "pi" (the device that verified holds it);
// without it the query is refused (NotYours), so that a player id, which the
// game hands to other parties too, tells no one whether or whom it verified. A
// login report quotes `pi` in its members and is answered the same verdict.
#include <memory>
#include <string>
#include <string_view>

#include "devservices/database.h"
#include "devservices/fault.h"
#include "devservices/form.h"
#include "devservices/records.h"
#include "engine/sys/clock.h"

namespace devservices {

// `code` of a CheckIDResp.
enum class RealNameCode {
    Ok = 0,
    BadRequest = 1,    // unknown path, members missing, doubled or unexpected, bad encoding
    BadSignature = 2,  // "sign" does not match the app secret
    NotVerified = 3,   // a login report for a player without a verified identity
    Stale = 4,         // "time" further from the service's clock than the signature window
    NotYours = 5,      // a query about a verified player without that player's pi
};

class RealNameService {
public:
    RealNameService(Database& db, std::string appSecret, bool pendingVerifications,
                    std::shared_ptr<engine::ClockSource> clock);

    bool CreateSchema();
    // How far, in seconds, the "time" of a query or login report may lie from
    // the service's clock, either way: a signed request is not good forever.
    void SetSignatureWindow(int seconds) { signatureWindow_ = seconds; }

    // Answers one form post; identityHeader is its header "pi". A fault of kind
    // Refuse, Garbage or BadJson replaces the answer (the request is then not
    // carried out).
    std::string Handle(std::string_view path, std::string_view body, const Fault& fault = {},
                       std::string_view identityHeader = {});

    // The signature of a query text: lower-case hex MD5 of query ":" secret.
    static std::string Signature(std::string_view query, std::string_view secret);

private:
    struct Identity {
        std::string playerId, realName, idCard, pi;
        int status = 0;
    };

    CheckIDResp Answer(std::string_view path, std::string_view body,
                       std::string_view identityHeader);
    CheckIDResp Verify(const std::string& playerId, const std::string& name,
                       const std::string& idCard);
    CheckIDResp Query(const std::string& playerId, std::string_view identityHeader);
    CheckIDResp LoginReport(const std::string& playerId, const std::string& pi);

    // The identity of a player, or the first one verified with a card number.
    std::optional<Identity> FindIdentity(bool byCard, const std::string& value);
    IDInfo Info(const Identity& identity) const;
    // The verdict of an identity: status, adult or not, and its pi.
    IDInfo Verdict(const Identity& identity) const;
    engine::DateTime Today() const;
    int64_t Now() const;

    Database& db_;
    std::string appSecret_;
    bool pendingVerifications_;
    std::shared_ptr<engine::ClockSource> clock_;
    int signatureWindow_ = 300;
};

}  // namespace devservices
