#pragma once
// The balance targets the tables are tuned for, measured on a report's own
// figures: each one met or not, with what was measured and, for a player's
// target, how many of the players meet it. The top of the report's page and
// the "target" rows of its table.
#include <map>
#include <string>
#include <vector>

#include "apps/game/report/economy_report.h"
#include "apps/game/report/report_page.h"

namespace app {

// The thresholds of the targets, in one place.
struct TargetThresholds {
    // The first session, counted from the first showing of the main screen.
    static constexpr double kFirstMergeSeconds = 10;        // the first merge within 10 s
    static constexpr double kFirstWinSeconds = 30;          // the first won level within 30 s
    static constexpr double kFirstTierAllowedMinutes = 20;  // a withdrawal tier allowed within 20 min
    // Day 1: energy from rewarded videos at most half of the energy spent.
    static constexpr double kVideoEnergyShare = 0.5;
    // Day 1: gold from at least two sources (the starting gold and the daily reset
    // are one, "daily gold") and spent on at least two uses.
    static constexpr int kGoldSources = 2;
    static constexpr int kGoldUses = 2;
    // Difficulty: over game levels 1-420 no level's total enemy health falls below
    // half of the level before, and every level has its rows.
    static constexpr int kLevels = 420;
    static constexpr double kHealthShare = 0.5;
    // No wall: from the first repeated level on, no level's total enemy health
    // above this times the level before (the enemy level alone adds 1.3 times
    // every five levels, about 1.054 a level).
    static constexpr int kRiseFromLevel = 11;
    static constexpr double kHealthRise = 1.15;
    // Money: a player's payouts at most this share of the ad revenue their videos
    // earned, over the run and over each week of it.
    static constexpr double kPayoutShare = 0.6;
    static constexpr int kWeekDays = 7;
    // No battle level where the median player stays longer than this (minutes of play).
    static constexpr double kStuckMinutes = 10;
    // The cash held never more than the cash tiers let through in the next so many days.
    static constexpr int kHeldDays = 7;
    // The daily gate lets the first cash withdrawal through on this day (from 1):
    // the registration day and the day that arms the gate stay closed.
    static constexpr int kFirstCashDay = 3;
    // "DailyWithDrawCount" (a lifetime count) lasts at least so many days of play.
    static constexpr int kCountDays = 90;
    // Each kind of bought upgrade worth at least this many battle levels at the run's end.
    static constexpr double kUpgradeLevels = 1;
};

// A player's result of a target.
struct PlayerTarget {
    bool met = false;
    std::string measured;  // what was measured, e.g. "7.5 s" or "tier 12 missing"
};

struct TargetResult {
    std::string key;   // short id (first_merge, tiers_in_order, ...)
    std::string name;  // the target in words
    bool perPlayer = true;  // else a figure of the tables
    std::vector<PlayerTarget> players;  // per player, in the report's order
    bool met = false;                   // by every player, or by the tables
    std::string measured;               // the figure of all players, or of the tables

    int Meeting() const;
};

// The cash (money units) the withdrawal rules let the player take out over the
// kHeldDays days from the sample: one cash tier a day from kFirstCashDay on (today
// only while none was withdrawn today), tiers in table order within their counts
// and the lifetime count, each asking no more ad coins and no higher battle level
// than the player has at the sample.
int64_t CashWithdrawable(const EconomyReport& report, const PlayerFigures& player,
                         const SamplePoint& at);

// The median over the players that reached it of the minutes spent at each battle level.
std::map<int, double> MedianMinutesAtLevels(const EconomyReport& report);

// Every target, in the order the page lists them.
std::vector<TargetResult> EvaluateTargets(const EconomyReport& report);
// "met: ..." when every target is met by every player, else "not met: " and which.
std::string TargetStatus(const std::vector<TargetResult>& targets);

// The "Targets" section (texts escaped).
std::string TargetsHtml(const std::vector<TargetResult>& targets);
// target,<player|all>,<name>,,,,<met 0/1> and target_measured rows with the figure.
void TargetCsvRows(const std::vector<TargetResult>& targets, const CsvRow& row);

}  // namespace app
