/*
 * Measures the balance targets on an economy report and turns the results into a status sentence,
 * an HTML section and table rows. EvaluateTargets has to run first: it builds one TargetResult per
 * target, and the output functions read that list without measuring again. Player targets go
 * through PerPlayer, which calls a small measuring function for each player and sums up who missed
 * it; the level table targets and the median stay at a level are filled in directly. Where the
 * data for a figure is lacking, the measuring functions generally answer "not met" with a short
 * reason in place of a number. The functions share no state beyond the report passed to them.
 */
#include "apps/game/report/report_targets.h"

#include "apps/game/report/report_money.h"
#include "apps/game/report/report_upgrades.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>


namespace app {
namespace {

using T = TargetThresholds;

// The separator goes in before an item once there is text already, so the result has none at its
// end, and an empty list gives an empty string.
std::string Join(const std::vector<std::string>& items, const char* separator = ", ") {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : separator) + item;
    return out;
}

// Seconds of play from the main screen's first showing to the milestone.
PlayerTarget WithinOfMain(const PlayerFigures& p, const std::string& milestone, double limit) {
    // Milestones are optional, so both are tested before they are read. With the main screen at
    // 0.5 min and the milestone at 0.65 min the result is 9.0 s, which meets a limit of 10.
    auto main = p.Milestone("main");
    auto reached = p.Milestone(milestone);
    if (!main) return {false, "no main screen"};
    if (!reached) return {false, "not reached"};
    double seconds = (reached->playMinutes - main->playMinutes) * 60;
    return {seconds <= limit, Fixed(seconds, 1) + " s"};
}

// Looks for the earliest "allowed<id>" milestone among the report's tiers and counts its minutes
// from the main screen, not from the start of the run.
PlayerTarget FirstTierAllowed(const EconomyReport& r, const PlayerFigures& p) {
    auto main = p.Milestone("main");
    if (!main) return {false, "no main screen"};
    std::optional<MilestoneTime> first;
    int tier = 0;
    // The strict comparison keeps the tier listed first when two were allowed at the same minute,
    // so the tier named in the result doesn't change between runs over the same figures.
    for (const ReportTier& t : r.tiers())
        if (auto at = p.Milestone("allowed" + std::to_string(t.id)))
            if (!first || at->playMinutes < first->playMinutes) first = at, tier = t.id;
    if (!first) return {false, "none allowed"};
    double minutes = first->playMinutes - main->playMinutes;
    return {minutes <= T::kFirstTierAllowedMinutes,
            Fixed(minutes, 1) + " min (tier " + std::to_string(tier) + ")"};
}

// Every tier of the table withdrawn, and within cash and within ingots in the
// table's order.
PlayerTarget TiersInOrder(const EconomyReport& r, const PlayerFigures& p) {
    // Both lists are filled across the cash and the ingot pass, so one result can name missing
    // tiers and tiers out of order together.
    std::vector<std::string> missing, early;
    size_t count = 0;
    // Cash and ingot tiers are walked apart, and the latest withdrawal starts anew for each kind.
    // A cash tier is therefore not compared with an ingot tier.
    for (bool cash : {true, false}) {
        std::vector<const ReportTier*> tiers;
        for (const ReportTier& t : r.tiers())
            if (t.tableRow >= 0 && t.cash == cash) tiers.push_back(&t);
        // The report's own tier order is not relied on; tableRow decides what "in order" means,
        // and tiers with a negative row were left out above.
        std::sort(tiers.begin(), tiers.end(),
                  [](const ReportTier* a, const ReportTier* b) { return a->tableRow < b->tableRow; });
        count += tiers.size();
        // The latest withdrawal among the tiers walked so far. If tiers 1, 2 and 3 were withdrawn
        // at 5, 9 and 7 minutes, tier 3 is noted as "3 before 2" and the mark stays at 9, so the
        // next tier is still held against tier 2. Equal times count as in order.
        std::optional<MilestoneTime> latest;
        int latestId = 0;
        for (const ReportTier* t : tiers) {
            auto at = p.Milestone("withdrawn" + std::to_string(t->id));
            if (!at) {
                missing.push_back(std::to_string(t->id));
            } else if (latest && at->playMinutes < latest->playMinutes) {
                early.push_back(std::to_string(t->id) + " before " + std::to_string(latestId));
            } else {
                latest = at, latestId = t->id;
            }
        }
    }
    // Without this test a table with no tiers would leave both lists empty and pass.
    if (!count) return {false, "no tiers in the table"};
    if (missing.empty() && early.empty())
        return {true, "all " + std::to_string(count) + " in order"};
    std::vector<std::string> parts;
    if (!missing.empty()) parts.push_back("missing tiers " + Join(missing));
    // The separator repeats the word, giving "tier 3 before 2, tier 5 before 4".
    if (!early.empty()) parts.push_back("out of order: tier " + Join(early, ", tier "));
    return {false, Join(parts, "; ")};
}

// The battle level at the end of each day above that of the day before (the
// first day's above the level the run started at).
PlayerTarget BattleRisesDaily(const EconomyReport& r, const PlayerFigures& p) {
    if (p.series.empty()) return {false, "no figures"};
    // The level at the first sample is what day 1 has to beat, and it opens the path shown in the
    // result.
    int before = p.series.front().battle;
    std::string path = std::to_string(before);
    std::vector<std::string> flat;
    for (int day = 1; day <= r.Days(); ++day) {
        auto [first, last] = r.DaySessions(day);
        // The loop below has no break, so the last matching sample wins. This needs the series to
        // be in the order of play.
        const SamplePoint* end = nullptr;
        for (const SamplePoint& s : p.series)
            if (s.session >= first && s.session <= last) end = &s;
        // A day without samples ends the walk: there is no level to hold the following days
        // against. The entry in the list makes the target fail.
        if (!end) {
            flat.push_back(std::to_string(day) + " (not played)");
            break;
        }
        path += " → " + std::to_string(end->battle);
        // Each day is held against the day just before it, even after a fall. A start at 5
        // followed by days ending at 8, 7 and 8 gives "5 → 8 → 7 → 8" and marks day 2 alone.
        if (end->battle <= before) flat.push_back(std::to_string(day));
        before = end->battle;
    }
    if (flat.empty()) return {true, path};
    return {false, path + "; not higher on day " + Join(flat)};
}

// Compares the energy gained from videos on day 1 with the energy spent that day. With 40 from
// videos and 100 spent the limit is 50, so the target is met and shown as "40 of 100 spent (40
// %)".
PlayerTarget VideoEnergyShare(const EconomyReport& r, const PlayerFigures& p) {
    ResourceFlows flows = r.Flows(p, Resource::Energy, 1);
    int64_t video = EconomyReport::VideoGained(flows), spent = 0;
    // Sources marked as adjustments are left out of the spending, so they can't raise the limit
    // for video energy.
    for (const auto& [source, flow] : flows)
        if (!SourceInfo(source).adjustment) spent += flow.spent;
    // The percentage is dropped when nothing was spent, which avoids dividing by zero. The
    // comparison below multiplies instead, so it works in that case too: with nothing spent, any
    // energy from videos misses the target.
    std::string share = spent ? " (" + Fixed(100.0 * video / spent, 0) + " %)" : "";
    return {static_cast<double>(video) <= T::kVideoEnergyShare * static_cast<double>(spent),
            std::to_string(video) + " of " + std::to_string(spent) + " spent" + share};
}

// Counts the day 1 gold entries with a gain and those with spending. One entry can count on both
// sides; adjustments are left out of the uses but not of the sources.
PlayerTarget GoldSourcesAndUses(const EconomyReport& r, const PlayerFigures& p) {
    std::vector<std::string> sources, uses;
    for (const auto& [source, flow] : r.Flows(p, Resource::Gold, 1)) {
        if (flow.gained > 0) sources.push_back(SourceInfo(source).label);
        if (flow.spent > 0 && !SourceInfo(source).adjustment) uses.push_back(SourceInfo(source).label);
    }
    bool met = static_cast<int>(sources.size()) >= T::kGoldSources &&
               static_cast<int>(uses.size()) >= T::kGoldUses;
    // Gives "2 sources (a, b)", "1 use (a)" or, for an empty list, "0 uses" without brackets.
    auto list = [](const std::vector<std::string>& v, const char* one, const char* many) {
        return std::to_string(v.size()) + " " + (v.size() == 1 ? one : many) +
               (v.empty() ? "" : " (" + Join(v) + ")");
    };
    return {met, list(sources, "source", "sources") + ", " + list(uses, "use", "uses")};
}

// Payouts over revenue over the whole run and over each week of it.
PlayerTarget PayoutShare(const EconomyReport& r, const PlayerFigures& p) {
    // Both inputs are needed: payouts come from the ledger, and revenue can't be modelled without
    // the eCPM setting. Either one lacking counts as not met.
    if (!p.ledgerRead) return {false, "no ledger"};
    if (!r.revenue().read) return {false, "no eCPM setting"};
    // Entry 0 is used below as the total of the run and the entries from 1 on as its days, so the
    // list must hold at least entry 0.
    std::vector<MoneyDay> days = PlayerMoney(r, p);
    // Multiplying instead of dividing keeps days without revenue well defined: no payouts pass,
    // any payout fails.
    auto within = [](const MoneyDay& m) { return m.Payouts() <= T::kPayoutShare * m.revenue; };
    std::vector<std::string> over;
    // Weeks start at days 1, 8, 15 and so on, and first / 7 + 1 turns these into weeks 1, 2 and 3.
    // The last week may be short: in a run of 10 days, week 2 covers days 8 to 10.
    for (size_t first = 1; first < days.size(); first += T::kWeekDays) {
        // The amounts are added up first and the share is taken from the sums, so a day with
        // little revenue doesn't weigh as much as a day with a lot.
        MoneyDay week;
        for (size_t d = first; d < days.size() && d < first + T::kWeekDays; ++d) {
            week.revenue += days[d].revenue;
            week.paid += days[d].paid;
            week.inReview += days[d].inReview;
        }
        if (!within(week))
            over.push_back("week " + std::to_string(first / T::kWeekDays + 1) + " " +
                           Fixed(100 * week.Ratio(), 0) + " %");
    }
    const MoneyDay& run = days[0];
    std::string measured = Fixed(run.Payouts(), 2) + " of " + Fixed(run.revenue, 2) + " yuan" +
                           (run.revenue > 0 ? " (" + Fixed(100 * run.Ratio(), 0) + " %)" : "");
    if (!over.empty()) measured += "; over in " + Join(over);
    // A run within the share as a whole still fails when a single week is over it.
    return {within(run) && over.empty(), measured};
}

// Energy ran out (none left) at some point of the first week's play, after the boot.
PlayerTarget EnergyRunsOut(const EconomyReport& r, const PlayerFigures& p) {
    auto main = p.Milestone("main");
    if (!main) return {false, "no main screen"};
    // The last session of day 7, or of the last day when the run is shorter than a week.
    int lastSession = r.DaySessions(std::min(r.Days(), T::kWeekDays)).second;
    // The sample with the least energy; on a tie the earliest stays, so the result names the first
    // time the low was seen. Samples from before the main screen are skipped.
    const SamplePoint* lowest = nullptr;
    for (const SamplePoint& s : p.series)
        if (s.session <= lastSession && s.playMinutes >= main->playMinutes &&
            (!lowest || s.energy < lowest->energy))
            lowest = &s;
    if (!lowest) return {false, "no figures"};
    std::string when = "session " + std::to_string(lowest->session) + " at " +
                       Fixed(lowest->playMinutes, 1) + " min of play";
    // Judged on samples, so energy that touches zero and recovers between two samples is not seen
    // here.
    if (lowest->energy <= 0) return {true, "out of energy in " + when};
    return {false, "never out: least " + std::to_string(lowest->energy) + " (" + when + ")"};
}

// The first payout the game server booked, within the first session.
PlayerTarget FirstPayout(const PlayerFigures& p) {
    if (!p.ledgerRead) return {false, "no ledger"};
    // Stays at -1 when session 1 has no samples; a payout at minute 0 or later then counts as too
    // late.
    double end = -1;
    for (const SamplePoint& s : p.series)
        if (s.session == 1) end = std::max(end, s.calendarMinutes);
    if (p.payouts.empty()) return {false, "none booked"};
    // Searches for the earliest payout rather than taking the first entry, so the order of the
    // list doesn't matter. The empty list has to be handled before this, since the result is
    // dereferenced at once.
    const Payout& first = *std::min_element(
        p.payouts.begin(), p.payouts.end(),
        [](const Payout& a, const Payout& b) { return a.calendarMinutes < b.calendarMinutes; });
    std::string measured = Fixed(first.calendarMinutes, 1) + " min (" + Fixed(first.yuan, 2) +
                           " yuan, " + first.kind + ")";
    if (first.calendarMinutes > end) measured += "; the first session ends at " + Fixed(end, 1) + " min";
    return {first.calendarMinutes <= end, measured};
}

// The cash held at every sample after the boot within what the next week lets
// out: the most held and what could go out then, or where it was furthest over.
PlayerTarget CashHeldWithdrawable(const EconomyReport& r, const PlayerFigures& p) {
    auto main = p.Milestone("main");
    if (!main) return {false, "no main screen"};
    // Two samples are tracked: the one with the most cash held, shown when the target is met, and
    // the one furthest above its own limit, shown when it is not. They need not be the same
    // sample.
    const SamplePoint *most = nullptr, *worst = nullptr;
    int64_t mostCapacity = 0, worstCapacity = 0;
    size_t over = 0, points = 0;
    for (const SamplePoint& s : p.series) {
        if (s.playMinutes < main->playMinutes) continue;
        ++points;
        // Worked out anew for each sample, since the withdrawals made so far, the ad coins and the
        // battle level differ from one to the next.
        int64_t capacity = CashWithdrawable(r, p, s);
        if (!most || s.money > most->money) most = &s, mostCapacity = capacity;
        if (s.money > capacity) {
            ++over;
            // The excess decides, not the amount held: 5 yuan held with 3 withdrawable (2 over)
            // ranks above 8 held with 7 withdrawable (1 over).
            if (!worst || s.money - capacity > worst->money - worstCapacity)
                worst = &s, worstCapacity = capacity;
        }
    }
    if (!most) return {false, "no figures"};
    // Money is kept in units of 1/10000 yuan, so 25000 units are shown as 2.50.
    auto yuan = [](int64_t units) { return Fixed(static_cast<double>(units) / 10000.0, 2); };
    // Days count from 1 in steps of 1440 minutes: minute 1439 is still day 1, minute 1440 is day
    // 2.
    auto day = [](const SamplePoint& s) {
        return std::to_string(static_cast<int>(s.calendarMinutes / 1440) + 1);
    };
    if (!over)
        return {true, "most held: " + yuan(most->money) + " yuan (day " + day(*most) + "), " +
                          yuan(mostCapacity) + " withdrawable then"};
    return {false, "furthest over: " + yuan(worst->money) + " held, " + yuan(worstCapacity) +
                       " yuan withdrawable (day " + day(*worst) + "); over at " +
                       Fixed(100.0 * static_cast<double>(over) / static_cast<double>(points), 0) +
                       " % of the samples"};
}

// The lifetime withdrawal count against what kCountDays days at the run's pace
// ask for: a cash tier every day the daily gate opens, every withdrawal of the
// ingot tiers with a limit, and the ingot tiers without one at the run's rate.
PlayerTarget CountCovers(const EconomyReport& r, const PlayerFigures& p) {
    // Both end days count: from day 3 to day 90 there are 88 cash withdrawals.
    int cash = T::kCountDays - T::kFirstCashDay + 1, limited = 0, open = 0;
    for (const ReportTier& t : r.tiers())
        if (!t.cash && t.tableRow >= 0 && t.maxCount > 0) limited += t.maxCount;
    // Counts the withdrawals the player really made from ingot tiers without a limit (maxCount
    // -1); their rate is projected below.
    for (const Withdrawal& w : p.withdrawals)
        for (const ReportTier& t : r.tiers())
            if (t.id == w.tier && !t.cash && t.maxCount == -1) ++open;
    // Days begun up to the last sample, at least one, so the division below is defined for an
    // empty series too. A last sample at 9000 minutes is 6.25 days and counts as 7.
    double days = std::max(1.0, std::ceil(p.series.empty() ? 1 : p.series.back().calendarMinutes / 1440));
    // With 14 open withdrawals in 7 days the last term is 14 * 90 / 7 = 180, added to the 88 cash
    // withdrawals and the limited ingot ones. Rounding up keeps a partial withdrawal from being
    // dropped.
    int needed = cash + limited + static_cast<int>(std::ceil(open * T::kCountDays / days));
    return {r.withdrawalLimit() >= needed,
            std::to_string(needed) + " needed of " + std::to_string(r.withdrawalLimit()) + " (" +
                std::to_string(cash) + " cash, " + std::to_string(limited) + " ingot ladder, " +
                std::to_string(needed - cash - limited) + " open ingot tier)"};
}

// Each kind of bought upgrade worth at least a battle level by the run's end.
PlayerTarget UpgradesCount(const EconomyReport& r, const PlayerFigures& p) {
    std::vector<UpgradeWorth> kinds = BoughtUpgradeWorth(r, p);
    if (kinds.empty()) return {false, "no stored record"};
    bool met = true;
    std::vector<std::string> parts;
    // One kind below the threshold fails the target, but the loop goes on so that the result lists
    // the worth of each kind.
    for (const UpgradeWorth& w : kinds) {
        met = met && w.levels >= T::kUpgradeLevels;
        parts.push_back(w.kind + " " + Fixed(w.levels, 1));
    }
    return {met, Join(parts) + " levels"};
}

// Applies the measure to each player in the report's order and sums up the outcome. The position
// in the list matters, because the page and the table number the players by it.
TargetResult PerPlayer(const EconomyReport& r, std::string key, std::string name,
                       const std::function<PlayerTarget(const PlayerFigures&)>& measure) {
    // The values follow the order of TargetResult's fields; moving a field there means changing
    // this line and the other brace lists in EvaluateTargets.
    TargetResult t{std::move(key), std::move(name), true, {}, false, ""};
    std::vector<std::string> missing;
    for (const PlayerFigures& p : r.players()) {
        t.players.push_back(measure(p));
        if (!t.players.back().met) missing.push_back(std::to_string(p.index + 1));
    }
    // An empty report would otherwise count as met, as nobody is missing.
    t.met = !t.players.empty() && missing.empty();
    t.measured = t.players.empty()   ? "no players"
                 : missing.empty()   ? "every player"
                 : missing.size() == t.players.size() ? "no player"
                                     : "not player " + Join(missing);
    return t;
}

// Shows at most ten levels so that a badly broken table doesn't flood the page: 13 levels give the
// first ten and "and 3 more".
std::string LevelList(const std::vector<int>& levels) {
    std::vector<std::string> shown;
    for (size_t i = 0; i < levels.size() && i < 10; ++i) shown.push_back(std::to_string(levels[i]));
    if (levels.size() > shown.size())
        shown.push_back("and " + std::to_string(levels.size() - shown.size()) + " more");
    return Join(shown);
}

}  // namespace

// Replays the withdrawals up to the sample to get the counts used so far, then plays the coming
// days forward, one cash tier per open day, adding up the amounts until a rule stops it.
int64_t CashWithdrawable(const EconomyReport& r, const PlayerFigures& p, const SamplePoint& at) {
    std::map<int, int> counts;
    int total = 0;
    int day = static_cast<int>(at.calendarMinutes / 1440) + 1;
    bool cashToday = false;
    for (const Withdrawal& w : p.withdrawals) {
        // Later withdrawals must not use up counts yet at the time of the sample. One made at the
        // very same minute counts as done.
        if (w.calendarMinutes > at.calendarMinutes) continue;
        // Ingot withdrawals are counted as well, since they use up the lifetime count just like
        // the cash ones.
        ++counts[w.tier];
        ++total;
        if (w.cash && static_cast<int>(w.calendarMinutes / 1440) + 1 == day) cashToday = true;
    }
    // The window starts with the sample's own day. On day 1 it covers days 1 to 7, of which 3 to 7
    // are open, so 5. On day 5 with cash already withdrawn it covers 5 to 11 without today, so 6.
    int openDays = 0;
    for (int d = day; d < day + T::kHeldDays; ++d)
        if (d >= T::kFirstCashDay && !(d == day && cashToday)) ++openDays;
    // The lifetime count caps the open days: with 3 withdrawals left, 5 open days give 3 chances.
    // The inner max keeps an overdrawn count from going negative.
    int chances = std::min(openDays, std::max(0, r.withdrawalLimit() - total));
    std::vector<const ReportTier*> tiers;
    for (const ReportTier& t : r.tiers())
        if (t.cash && t.tableRow >= 0) tiers.push_back(&t);
    std::sort(tiers.begin(), tiers.end(),
              [](const ReportTier* a, const ReportTier* b) { return a->tableRow < b->tableRow; });
    int64_t units = 0;
    // The current place in the table only moves forward, which is enough because counts grow and a
    // used-up tier stays used up.
    size_t next = 0;
    for (int k = 0; k < chances; ++k) {
        while (next < tiers.size() && tiers[next]->maxCount != -1 &&
               counts[tiers[next]->id] >= tiers[next]->maxCount)
            ++next;
        if (next >= tiers.size()) break;
        const ReportTier& t = *tiers[next];
        // Cost and level are asked for the tier's n-th withdrawal, so a repeated tier can become
        // harder to reach.
        int n = counts[t.id] + 1;
        // Ends the whole walk instead of trying the next tier, since the tiers have to be taken in
        // table order. Coins and level stay those of the sample throughout; nothing is deducted
        // between steps.
        if (t.CostOf(n) > at.adCoin || t.LevelOf(n) > at.battle) break;
        // Rounded, as a product that lands just below a whole number would lose a unit when cut
        // off.
        units += static_cast<int64_t>(std::llround(t.amount * 10000));
        // Lets the next round see this withdrawal: a tier with maxCount 1 is passed over from then
        // on.
        ++counts[t.id];
    }
    return units;
}

// Collects the minutes by level first and takes the medians afterwards. A player who didn't reach
// a level adds no entry there, rather than a zero that would pull the median down.
std::map<int, double> MedianMinutesAtLevels(const EconomyReport& r) {
    std::map<int, std::vector<double>> byLevel;
    for (const PlayerFigures& p : r.players())
        for (const auto& [level, minutes] : p.MinutesAtLevels()) byLevel[level].push_back(minutes);
    std::map<int, double> medians;
    // The lists are given away here, as byLevel isn't read again.
    for (auto& [level, minutes] : byLevel) medians[level] = Median(std::move(minutes));
    return medians;
}

int TargetResult::Meeting() const {
    return static_cast<int>(
        std::count_if(players.begin(), players.end(), [](const PlayerTarget& p) { return p.met; }));
}

// Builds the results in the order the page and the table show them. The lambdas hold the report by
// reference, which is fine because PerPlayer calls them before it returns.
std::vector<TargetResult> EvaluateTargets(const EconomyReport& r) {
    std::vector<TargetResult> targets;
    targets.push_back(PerPlayer(r, "first_merge",
                                "first merge within " + Fixed(T::kFirstMergeSeconds, 0) +
                                    " s of the main screen",
                                [](const PlayerFigures& p) {
                                    return WithinOfMain(p, "merge", T::kFirstMergeSeconds);
                                }));
    targets.push_back(PerPlayer(r, "first_win",
                                "first won level within " + Fixed(T::kFirstWinSeconds, 0) +
                                    " s of the main screen",
                                [](const PlayerFigures& p) {
                                    return WithinOfMain(p, "win", T::kFirstWinSeconds);
                                }));
    targets.push_back(PerPlayer(r, "first_tier_allowed",
                                "first withdrawal tier allowed within " +
                                    Fixed(T::kFirstTierAllowedMinutes, 0) + " min of play",
                                [&r](const PlayerFigures& p) { return FirstTierAllowed(r, p); }));
    targets.push_back(PerPlayer(r, "tiers_in_order",
                                "every tier of the withdrawal table withdrawn in table order",
                                [&r](const PlayerFigures& p) { return TiersInOrder(r, p); }));
    targets.push_back(PerPlayer(r, "battle_rises_daily",
                                "battle level higher at the end of each day than the day before",
                                [&r](const PlayerFigures& p) { return BattleRisesDaily(r, p); }));

    const LevelTableFigures& levels = r.levelTable();
    std::string range = "levels 1-" + std::to_string(T::kLevels);
    // The three table targets start as not met with the reading error as their figure, and this
    // stands unless the tables were read.
    TargetResult health{"health_falls",
                        "no level's enemy health below " + Fixed(100 * T::kHealthShare, 0) +
                            " % of the level before (" + range + ")",
                        false, {}, false, "the level tables could not be read"};
    TargetResult rise{"health_rises",
                      "no level's enemy health above " + Fixed(T::kHealthRise, 2) +
                          " times the level before (levels " + std::to_string(T::kRiseFromLevel) +
                          "-" + std::to_string(T::kLevels) + ")",
                      false, {}, false, health.measured};
    TargetResult rows{"level_rows", "every level has its rows (" + range + ")", false, {}, false,
                      health.measured};
    if (levels.read) {
        // A lowestAt of 0 means no pair of levels was compared, which counts as not met. A lowest
        // share of 0.45 is shown as 45.0 % and misses the threshold of 0.5.
        health.met = levels.lowestAt > 0 && levels.lowestShare >= T::kHealthShare;
        health.measured = levels.lowestAt > 0 ? "largest fall: level " +
                                                    std::to_string(levels.lowestAt) + " has " +
                                                    Fixed(100 * levels.lowestShare, 1) +
                                                    " % of the level before"
                                              : "no two levels to compare";
        // The same pattern in the other direction: the highest share must stay at or below the
        // limit, so 1.15 itself still passes.
        rise.met = levels.highestAt > 0 && levels.highestShare <= T::kHealthRise;
        rise.measured = levels.highestAt > 0 ? "largest rise: level " +
                                                   std::to_string(levels.highestAt) + " has " +
                                                   Fixed(levels.highestShare, 2) +
                                                   " times the level before"
                                             : "no two levels to compare";
        // The number of levels is checked too, so a table that ends early can't pass just because
        // the levels it has are complete.
        rows.met = levels.withoutRows.empty() && levels.levels >= T::kLevels;
        rows.measured = rows.met ? "all " + std::to_string(levels.levels) + " levels"
                                 : "without rows: level " + LevelList(levels.withoutRows);
    }
    targets.push_back(std::move(health));
    targets.push_back(std::move(rise));
    targets.push_back(std::move(rows));

    targets.push_back(PerPlayer(r, "day1_video_energy",
                                "day 1: energy from rewarded videos at most " +
                                    Fixed(100 * T::kVideoEnergyShare, 0) + " % of the energy spent",
                                [&r](const PlayerFigures& p) { return VideoEnergyShare(r, p); }));
    targets.push_back(PerPlayer(r, "day1_gold",
                                "day 1: gold from at least " + std::to_string(T::kGoldSources) +
                                    " sources and spent on at least " +
                                    std::to_string(T::kGoldUses) + " uses",
                                [&r](const PlayerFigures& p) { return GoldSourcesAndUses(r, p); }));
    targets.push_back(PerPlayer(r, "payout_share",
                                "payouts at most " + Fixed(100 * T::kPayoutShare, 0) +
                                    " % of the modelled ad revenue, over the run and each week",
                                [&r](const PlayerFigures& p) { return PayoutShare(r, p); }));

    targets.push_back(PerPlayer(r, "first_payout",
                                "the first payout booked by the game server within the first session",
                                [](const PlayerFigures& p) { return FirstPayout(p); }));
    targets.push_back(PerPlayer(r, "cash_withdrawable",
                                "cash held never more than the cash tiers let out in the next " +
                                    std::to_string(T::kHeldDays) + " days",
                                [&r](const PlayerFigures& p) { return CashHeldWithdrawable(r, p); }));
    targets.push_back(PerPlayer(r, "withdrawal_count",
                                "the lifetime withdrawal count (\"DailyWithDrawCount\") lasts " +
                                    std::to_string(T::kCountDays) + " days at the run's pace",
                                [&r](const PlayerFigures& p) { return CountCovers(r, p); }));

    targets.push_back(PerPlayer(r, "energy_runs_out",
                                "energy runs out at some point of the first week",
                                [&r](const PlayerFigures& p) { return EnergyRunsOut(r, p); }));

    targets.push_back(PerPlayer(r, "upgrades_climb",
                                "research, skills, role upgrades and technology each worth at least " +
                                    Fixed(T::kUpgradeLevels, 0) + " battle level by the run's end",
                                [&r](const PlayerFigures& p) { return UpgradesCount(r, p); }));

    TargetResult stuck{"level_stuck",
                       "no battle level where the median player stays more than " +
                           Fixed(T::kStuckMinutes, 0) + " min of play",
                       false, {}, false, "no battle levels played"};
    // With no levels played the result keeps its starting state, and max_element below is not run
    // on an empty map, whose end must not be dereferenced.
    std::map<int, double> medians = MedianMinutesAtLevels(r);
    if (!medians.empty()) {
        // The longest median decides alone: if it is within the limit, so are the others. On a tie
        // the lowest level is named, as the map is sorted by level.
        auto longest = std::max_element(medians.begin(), medians.end(),
                                        [](const auto& a, const auto& b) { return a.second < b.second; });
        stuck.met = longest->second <= T::kStuckMinutes;
        stuck.measured = "longest median: level " + std::to_string(longest->first) + ", " +
                         Fixed(longest->second, 1) + " min";
    }
    targets.push_back(std::move(stuck));
    return targets;
}

std::string TargetStatus(const std::vector<TargetResult>& targets) {
    std::vector<std::string> failing;
    for (const TargetResult& t : targets)
        if (!t.met) failing.push_back(t.name);
    // Joined with semicolons because some target names contain commas themselves.
    return failing.empty() ? "met: all targets met by every player"
                           : "not met: " + Join(failing, "; ");
}

std::string TargetsHtml(const std::vector<TargetResult>& targets) {
    std::ostringstream h;
    bool met = std::all_of(targets.begin(), targets.end(), [](const TargetResult& t) { return t.met; });
    // The widest player list sets the number of player columns; table targets have an empty list
    // and don't affect it.
    size_t players = 0;
    for (const TargetResult& t : targets) players = std::max(players, t.players.size());
    h << "<h2>Targets</h2>\n<p class=\"status " << (met ? "met" : "fail") << "\">"
      << HtmlEscape(TargetStatus(targets)) << "</p>\n"
      << "<p>The balance targets the tables are tuned for, measured on this report's players "
         "(players: how many meet it) or on the level tables of its assets.</p>\n"
      << "<table><tr><th class=\"l\">target</th><th>status</th><th>players</th>"
         "<th class=\"l\">measured</th>";
    for (size_t i = 0; i < players; ++i) h << "<th>player " << i + 1 << "</th>";
    h << "</tr>\n";
    // Returns a finished cell of fixed markup, so it is written without escaping, unlike the names
    // and figures.
    auto status = [](bool ok) { return ok ? "<td class=\"met\">met</td>" : "<td class=\"fail\">not met</td>"; };
    for (const TargetResult& t : targets) {
        h << "<tr><td class=\"l\">" << HtmlEscape(t.name) << "</td>" << status(t.met) << "<td>";
        if (t.perPlayer)
            h << t.Meeting() << "/" << t.players.size();
        else
            h << "tables";
        h << "</td><td class=\"l\">" << HtmlEscape(t.measured) << "</td>";
        // One wide cell fills the player columns of a table target. It is left out when there are
        // no such columns, as a span of 0 would not fit the header.
        if (!t.perPlayer && players) h << "<td colspan=\"" << players << "\" class=\"none\">-</td>";
        for (const PlayerTarget& p : t.players)
            h << "<td class=\"" << (p.met ? "met" : "fail") << "\">" << HtmlEscape(p.measured)
              << "</td>";
        h << "</tr>\n";
    }
    h << "</table>\n";
    return h.str();
}

// Writes two rows for each result, the 0/1 flag and the figure, first per player and then for
// "all". The play, calendar and video columns stay empty, as a target belongs to no single moment.
void TargetCsvRows(const std::vector<TargetResult>& targets, const CsvRow& row) {
    for (const TargetResult& t : targets) {
        for (size_t i = 0; i < t.players.size(); ++i) {
            // Numbered from 1 by position, matching the player columns of the page.
            std::string who = std::to_string(i + 1);
            row("target", who, t.name, "", "", "", t.players[i].met ? "1" : "0");
            row("target_measured", who, t.name, "", "", "", t.players[i].measured);
        }
        row("target", "all", t.name, "", "", "", t.met ? "1" : "0");
        row("target_measured", "all", t.name, "", "", "", t.measured);
    }
    // The closing pair of rows sums up the list under the name "all targets", with the same
    // sentence the page shows at its top.
    bool met = std::all_of(targets.begin(), targets.end(), [](const TargetResult& t) { return t.met; });
    row("target", "all", "all targets", "", "", "", met ? "1" : "0");
    row("target_measured", "all", "all targets", "", "", "", TargetStatus(targets));
}

}  // namespace app
