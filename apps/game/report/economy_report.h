#pragma once
// The economy report: N seeded autoplay players, each the game program run
// headless on a data folder of its own for a schedule of sessions (one, or
// several a day across days, the clock moving on between them), at once as
// far as the machine allows. Each run appends its figures to the player's
// samples file (game --samples); the report reads them back, with each
// player's stored record at the end, into the figures below.
//
//   ReportOptions o;  o.players = 2;  o.minutes = 20;  o.outDir = dir;
//   o.gameBinary = path-of-game;  EconomyReport report = EconomyReport::Run(o);
//   report.Milestone(0, "allowed1")  // minutes and videos to the first tier allowed
//   report.WritePage(error)          // DIR/report.html and DIR/report.csv
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "apps/game/report/report_options.h"
#include "game/data/resource_source.h"

namespace app {

// One row of a player's series.
struct SamplePoint {
    int session = 0;
    double playMinutes = 0;         // of play, the sessions one after another
    double calendarMinutes = 0;     // from the first session's start
    int64_t money = 0, ingots = 0;  // money units (10000 a yuan)
    int gold = 0, energy = 0, hero = 0, battle = 0, videos = 0, adCoin = 0;
};

// When a milestone was first reached.
struct MilestoneTime {
    double playMinutes = 0;
    double calendarMinutes = 0;
    int videos = 0;  // rewarded videos watched by then
};

struct Withdrawal {
    int session = 0;
    int tier = 0;
    bool cash = true;  // a cash tier (else ingots)
    int64_t units = 0;
    double playMinutes = 0, calendarMinutes = 0;
};

// What one source gave of energy or gold (its rises) and one use took (its
// falls, as a positive amount).
struct ResourceFlow {
    int64_t gained = 0, spent = 0;
};
using ResourceFlows = std::map<int, ResourceFlow>;  // by game::EResourceSource value
// The label and kind of a source as the flows key it.
const game::ResourceSourceInfo& SourceInfo(int source);

enum class Resource { Energy, Gold };

// A payout the game server booked for the player (its ledger in the player's data folder).
struct Payout {
    std::string kind;  // tier (paid at once), review (paid after review), daily_benefit, seven_goal, other
    double yuan = 0;
    double calendarMinutes = 0;  // from the first session's start
};

// The ad revenue a rewarded video earns, as the desktop host models it: an eCPM
// (yuan per 1000 videos) drawn evenly from its settings' range.
struct RevenueModel {
    bool read = false;
    double ecpmMin = 0, ecpmMax = 0;
    std::string setting;  // where the range is set
    double YuanPerVideo() const { return (ecpmMin + ecpmMax) / 2 / 1000; }
};

// The player's stored record after the last session.
struct StoredRecord {
    int64_t money = 0, ingots = 0;
    int gold = 0, energy = 0, hero = 0, battle = 0, videos = 0, adCoin = 0, withdrawals = 0;
    std::vector<int> researchLevels;  // by research line 1..6 (0: not bought)
    std::vector<int> studyLevels;     // by skill study 1..6 (1: the starting level)
    std::vector<int> roleLevels;      // by role upgrade row
};

struct PlayerFigures {
    int index = 0;
    std::string dataDir, samplesFile, logDir;
    std::string failure;  // empty when every session ran and ended normally
    int sessionsRun = 0;
    std::vector<SamplePoint> series;
    // By name: main (the boot is over), merge, win, hero10 (20, 40, 72), allowed<TIER>,
    // withdrawn<TIER>, and allowed / withdrawn for the first tier of any kind.
    std::map<std::string, MilestoneTime> milestones;
    std::map<int, int64_t> moneyBySource;  // EGetMoneyType value -> money units
    std::map<int, int64_t> moneySpent;     // the same of spendings (0: no type given)
    std::vector<Withdrawal> withdrawals;
    std::map<int, ResourceFlows> energyBySession, goldBySession;
    std::map<std::string, ResourceFlow> ingotsBySource;  // over the run, money units
    double playMinutes = 0;  // played in all
    std::optional<StoredRecord> stored;
    std::vector<Payout> payouts;  // oldest first
    std::vector<double> refusals;  // calendar minutes of the payout requests the server refused
    bool ledgerRead = false;      // the services' store of the data folder was read

    bool ok() const { return failure.empty(); }
    // When the milestone was first reached, if it was.
    std::optional<MilestoneTime> Milestone(const std::string& name) const;
    int videos() const { return series.empty() ? 0 : series.back().videos; }
    double VideosPerHour() const { return playMinutes > 0 ? videos() * 60.0 / playMinutes : 0; }
    // Minutes of play at each battle level reached: from the first point at the
    // level to the first above it; the level the player ended on, to the end of play.
    std::map<int, double> MinutesAtLevels() const;
};

// A withdrawal tier of the table, for the milestones' order and labels.
struct ReportTier {
    int id = 0;
    double amount = 0;  // yuan
    bool cash = true;
    int tableRow = -1;  // its row in the table (from 0); -1: a tier the table no longer lists
    int maxCount = 1;   // withdrawals it allows; -1: no limit
    std::string costAdCoin{}, songCount{};  // the table's lists of ad coins and least levels

    // The ad coins and the least battle level of its n-th withdrawal (from 1), as
    // the withdrawal rules read the lists; 0 where a list has no such entry.
    int CostOf(int n) const;
    int LevelOf(int n) const;
};

// The battle's level table as the report's assets have it: each game level's
// total enemy health against the level before.
struct LevelTableFigures {
    bool read = false;                // the level, enemy and hero tables were read
    int levels = 0;                   // game levels looked at, from 1
    std::vector<int> withoutRows;     // levels without rows (or naming what no table has)
    double lowestShare = 0;           // the least health of a level / that of the level before
    int lowestAt = 0;                 // the level where it is
    // The most health of a level / that of the level before, from the first
    // level of the repeated loop on (the ten levels before it are the first
    // minutes of play, won on heroes far above them).
    double highestShare = 0;
    int highestAt = 0;
};

class EconomyReport {
public:
    // Runs every player's schedule and reads the figures; never throws for a
    // failed player (its failure is kept with it).
    static EconomyReport Run(const ReportOptions& options);
    // Asks a running report to start no further session (safe from a signal
    // handler); the players that did not finish are reported as interrupted.
    static void Interrupt();
    // The figures of samples files already written (one per player), without running.
    static EconomyReport Read(const ReportOptions& options, std::vector<PlayerFigures> players);

    const ReportOptions& options() const { return _options; }
    const std::vector<PlayerFigures>& players() const { return _players; }
    const std::vector<ReportTier>& tiers() const { return _tiers; }
    const LevelTableFigures& levelTable() const { return _levelTable; }
    const RevenueModel& revenue() const { return _revenue; }
    // "DailyWithDrawCount" of the assets' settings: the withdrawals of a player's lifetime.
    int withdrawalLimit() const { return _withdrawalLimit; }
    double realSeconds() const { return _realSeconds; }
    int Failed() const;

    // Milestone names in the order the page lists them, and their labels.
    std::vector<std::string> MilestoneNames() const;
    std::string MilestoneLabel(const std::string& name) const;
    // When player reached the milestone, if it did.
    std::optional<MilestoneTime> Milestone(int player, const std::string& name) const;

    // Days of the schedule (1 without one), and the first and last session of a day (from 1).
    int Days() const;
    std::pair<int, int> DaySessions(int day) const;
    // The player's energy or gold by source on that day, or over the whole run.
    ResourceFlows Flows(const PlayerFigures& player, Resource resource,
                        std::optional<int> day) const;
    // What the sources that need a rewarded video gave.
    static int64_t VideoGained(const ResourceFlows& flows);

    // DIR/report.html and DIR/report.csv; false with a message when a file cannot be written.
    bool WritePage(std::string& error) const;

    // Reads one samples file into the player's series, milestones, sources and withdrawals.
    static void ReadSamples(const std::string& path, const std::string& start, PlayerFigures& into);
    // The label of a money source (an EGetMoneyType value).
    static std::string SourceName(int source);
    // The label of a spending of money.
    static std::string SpendingName(int source);

private:
    std::string AssetsDir() const;
    void LoadTiers();
    void LoadLevelTable();
    void LoadRevenue();
    void LoadWithdrawalLimit();
    void LoadPayouts(PlayerFigures& player) const;

    ReportOptions _options;
    std::vector<PlayerFigures> _players;
    std::vector<ReportTier> _tiers;
    LevelTableFigures _levelTable;
    RevenueModel _revenue;
    int _withdrawalLimit = 0;
    double _realSeconds = 0;
};

}  // namespace app
