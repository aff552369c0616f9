#pragma once
// The game server: sessions, ad coins and videos, WeChat bindings and the
// withdrawal ledger, kept in the store.
//
// Wire format. Every path is a POST whose body is the request record's JSON
// enciphered with the text cipher, and whose answer is the envelope `Response`
// enciphered the same way, with the same key as the request:
//   "connect", "checkaudit"   under the network key, with no session needed;
//                             "connect" answers the token and the session key
//   every other path          needs the "token" header of a session; its body
//                             is under that session's key (a body under the
//                             network key is read too: a client whose new
//                             connect failed sends that way with its old token)
// A request without a body is posted to the base address itself, with its path
// in the header "url", and is answered under the session key of its token.
// A refused request gets `status` "fail" and a NetError in `msg`.
//
// "withdraw" takes a tier code, row id x 100 + the ordinal of the withdrawal of
// that row, and the kind in `withDrawType`: empty for a tier of the withdrawal
// table, kDailyBenefitType for a daily-benefit row, kSevenGoalType for a seven-day
// prize (once per prize). Any other kind, and a row the server's tables do not
// hold, is refused. Only a player with a bound WeChat account is paid, and only
// for what the server's own books show was earned:
//   a tier      the ad coins of its cost, and the least game level of that
//               withdrawal; the level is the highest that the player's reports
//               have carried in their member `gameLevel`: each video report
//               ("addadcount") and each withdrawal request
//   a daily-    the videos that fill its bar (1 / randomRatioMax of the row,
//   benefit row rounded up) reported since the row's last payout, and at most
//               the row's `number` withdrawals (the game never refills a row)
// A tier of 1 yuan or more is accepted and booked for review. A repeat of a
// withdrawal the ledger already holds (its ordinal is not above the row's count)
// is answered as accepted and paid no second time, so a client whose answer was
// lost can settle.
//
// "addadcount" reports one watched video; reports of one player closer together
// than the shortest video the host plays are refused (TooSoon).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devservices/database.h"
#include "devservices/fault.h"
#include "devservices/records.h"
#include "engine/sys/clock.h"

namespace devservices {

// errorCode of the NetError in a refusal.
enum class GameError {
    BadRequest = 2,    // the body cannot be read, or a member is missing or out of range
    UnknownToken = 3,  // no session has this token
    UnknownPath = 4,
    StoreFailure = 5,
    TooSoon = 6,  // a video report sooner after the last one than the shortest video takes
};

// The type text of a daily-benefit withdrawal.
inline constexpr const char* kDailyBenefitType = "每日福利提现";
// The type text of a seven-day prize: row = the prize id, ordinal 1 (paid once).
inline constexpr const char* kSevenGoalType = "seven_goal";

// The kinds of the payout ledger.
namespace LedgerKind {
inline constexpr const char* Tier = "tier";      // a tier below 1 yuan, paid at once
inline constexpr const char* Review = "review";  // a tier of 1 yuan or more, paid after review
inline constexpr const char* DailyBenefit = "daily_benefit";
inline constexpr const char* SevenGoal = "seven_goal";  // a seven-day prize, once per prize
inline constexpr const char* Other = "other";  // a kind of stores from before unknown kinds were refused
}  // namespace LedgerKind

class GameServer {
public:
    GameServer(Database& db, std::string networkKey, std::vector<WithDrawConfig> tiers,
               std::vector<WithDrawVideoConfig> benefits,
               std::shared_ptr<engine::ClockSource> clock);

    bool CreateSchema();
    // The seven-day prizes the server pays under kSevenGoalType; without them such
    // a withdrawal is refused.
    void SetSevenPrizes(std::vector<SevenGoalWithDrawItemConfig> prizes) { prizes_ = std::move(prizes); }
    // The shortest time between two accepted video reports of one player, in
    // seconds (the shortest video the host plays); a report sooner than that
    // after the last accepted one is refused (TooSoon).
    void SetAdReportInterval(double seconds) {
        adReportIntervalMs_ = static_cast<int64_t>(seconds * 1000 + 0.5);
    }

    // Answers one request. A fault of kind Refuse, Garbage or BadJson replaces the
    // answer (the request is then not carried out); other kinds are the caller's.
    std::string Handle(std::string_view path, std::string_view token, std::string_view body,
                       const Fault& fault = {});

private:
    struct Player {
        std::string id;
        int adCoin = 0;
        int adCount = 0;
        bool bound = false;
        int gameLevel = 0;          // the highest level a video report carried
        int64_t benefitVideos = 0;  // daily-benefit videos reported, ever
        int64_t lastVideoMs = 0;    // when the last video report was accepted
    };
    struct Session {
        std::string token;
        std::string playerId;
        std::string key;
    };
    // How one request reached us: the key its body was under ("" = in clear).
    struct Exchange {
        std::string path;
        std::optional<Session> session;
        std::string key;
        bool readable = true;
        bool underNetworkKey = false;
        std::string plain;
    };
    struct Outcome {
        bool ok = true;
        std::string msg;  // the answer record's JSON, or the NetError's JSON
    };

    static Outcome Refusal(GameError code, std::string text);
    static Outcome StoreFailure();
    template <class T>
    static Outcome Answer(const T& record) {
        return {true, engine::json::Write(record)};
    }

    // Adds the columns (name, declaration) a table of an older store lacks.
    bool AddMissingColumns(const std::string& table,
                           const std::vector<std::pair<std::string, std::string>>& columns);

    Exchange Open(std::string_view path, std::string_view token, std::string_view body);
    std::string Seal(const Exchange& exchange, const Outcome& outcome) const;
    std::string ApplyFault(const Exchange& exchange, const Fault& fault) const;
    Outcome Dispatch(const Exchange& exchange);

    Outcome Connect(const Exchange& exchange);
    Outcome CheckAudit(const Exchange& exchange);
    Outcome SyncAdCount(const Session& session);
    Outcome AddAdCount(const Exchange& exchange, const Session& session);
    Outcome BindWeChat(const Exchange& exchange, const Session& session);
    Outcome Withdraw(const Exchange& exchange, const Session& session);

    // One withdrawal as the ledger books it.
    struct Payout {
        std::string kind;  // a LedgerKind
        int row = 0;       // tier or daily-benefit row id
        int ordinal = 0;
        int cost = 0;      // ad coins
        double amount = 0;
        std::string countTable;  // where the row's withdrawals are counted; "" = not counted
        int64_t videoMark = 0;   // daily benefit: the player's video count at this payout
    };
    // Checks a withdrawal of `kind` and fills payout; the refusal's reason, or "" to
    // pay. *repeat is set for a withdrawal the ledger already holds.
    std::string CheckTier(const Player& player, int row, int ordinal, Payout* payout, bool* repeat);
    std::string CheckBenefit(const Player& player, int row, int ordinal, Payout* payout,
                             bool* repeat);
    std::string CheckSevenPrize(const Player& player, int row, int ordinal, Payout* payout,
                                bool* repeat);
    // What a tier or a daily-benefit row asks of the books beyond its count and
    // cost; the refusal's reason, or "".
    static std::string CheckTierLevel(const Player& player, const WithDrawConfig& tier, int count);
    std::string CheckBenefitVideos(const Player& player, const WithDrawVideoConfig& row);
    // Books the payout; under a request key the key's answer (accepted) is kept
    // in the same transaction, so a booked payout is never booked again.
    bool Book(const Player& player, const Payout& payout, const std::string& typeText,
              const std::string& requestKey);
    // The first answer (accepted or not) given to a request key of the player;
    // nothing for a key not seen yet or an empty one.
    std::optional<bool> FirstAnswer(const std::string& playerId, const std::string& requestKey);
    // Keeps the answer given to a request key (nothing for an empty key).
    bool RememberAnswer(const std::string& playerId, const std::string& requestKey, bool accepted);
    int CountOf(const std::string& table, const std::string& playerId, int row);

    std::optional<Session> FindSession(std::string_view token);
    std::optional<Player> FindPlayer(const std::string& id);
    const WithDrawConfig* FindTier(int id) const;
    const WithDrawVideoConfig* FindBenefit(int id) const;
    int64_t Now() const;
    int64_t NowMs() const;

    Database& db_;
    std::string networkKey_;
    std::vector<WithDrawConfig> tiers_;
    std::vector<WithDrawVideoConfig> benefits_;
    std::vector<SevenGoalWithDrawItemConfig> prizes_;
    std::shared_ptr<engine::ClockSource> clock_;
    int64_t adReportIntervalMs_ = 2000;
};

}  // namespace devservices
