/*
 * Turns players' figures into the money section of the HTML page and the matching rows of the CSV
 * table. Both outputs get their per-day figures from PlayerMoney, which splits videos, modelled
 * revenue, payouts and refusals over the days of the schedule and totals them in slot 0. The page
 * prints the run totals and the day with the highest ratio, while the table gets the run and the
 * days one by one. Ingot flows take a separate path, straight from the player's ingotsBySource,
 * and so do not depend on the ledger. Nothing is kept between calls.
 */
#include "apps/game/report/report_money.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace app {
namespace {

// A ratio shown for payouts without any revenue.
constexpr double kNoRevenueRatio = 1e9;

// The kinds of the ledger in the page's order, with their labels.
const std::vector<std::pair<std::string, std::string>>& Kinds() {
    // The first text is the key looked up in byKind and the suffix of the payout_ rows, the second
    // is the page's column heading. A kind missing here would still count in the paid total but
    // have no column or row of its own.
    static const std::vector<std::pair<std::string, std::string>> kinds = {
        {"tier", "tiers paid at once"},
        {"review", "tiers sent to review"},
        {"daily_benefit", "daily benefits"},
        {"seven_goal", "seven-day prizes"},
        {"other", "other payouts"},
    };
    return kinds;
}

// Stored amounts are whole money units, so 25000 prints as 2.50 yuan.
constexpr double kUnitsPerYuan = 10000.0;

std::string Yuan(int64_t units) {
    return Fixed(static_cast<double>(units) / kUnitsPerYuan, 2);
}

// The labels of the names the game gives its changes of ingots.
std::string IngotLabel(const std::string& name) {
    // A name without a label here is shown as it stands, so a new ingot change still appears in
    // both outputs.
    if (name == "video") return "videos (the ad level's amount)";
    if (name == "video_bonus") return "first videos' bonus";
    if (name == "withdrawal") return "ingot tiers withdrawn";
    if (name == "exchange") return "exchanged for gold";
    return name;
}

// Compares against the marker instead of printing it, so that the page shows words where the
// figure would be 1e9.
std::string Ratio(double r) {
    return r >= kNoRevenueRatio ? std::string("no revenue") : Fixed(r, 2);
}

}  // namespace

// The marker for payouts without revenue is finite and very large, so such a day still compares
// normally and wins the search for the highest day. For example, 0.60 yuan paid on 1.20 of revenue
// gives 0.5, while 0.60 on none gives the marker.
double MoneyDay::Ratio() const {
    if (revenue > 0) return Payouts() / revenue;
    return Payouts() > 0 ? kNoRevenueRatio : 0;
}

// The index in the result equals the day number, with the whole run at index 0. Days must be at
// least 1, because the clamps below need an upper bound no smaller than their lower one.
std::vector<MoneyDay> PlayerMoney(const EconomyReport& r, const PlayerFigures& p) {
    int days = r.Days();
    std::vector<MoneyDay> out(static_cast<size_t>(days) + 1);
    for (int d = 0; d <= days; ++d) out[static_cast<size_t>(d)].day = d;
    // The videos counter as it stood at the end of each day.
    std::vector<int> videosBy(static_cast<size_t>(days) + 1, 0);
    // The counter in the samples is cumulative over the run, so a point counts for its own day and
    // for the later ones, and the maximum is where the counter stood at the day's end. A day
    // without points thus inherits the count of the day before.
    for (const SamplePoint& s : p.series)
        for (int d = 1; d <= days; ++d)
            if (s.session <= r.DaySessions(d).second)
                videosBy[static_cast<size_t>(d)] = std::max(videosBy[static_cast<size_t>(d)], s.videos);
    // A day's videos are the difference of two day ends, with entry 0 staying at 0 as the base of
    // day 1. Counters of 12 and 30 give 12 videos on day 1 and 18 on day 2; at a mean eCPM of 30
    // yuan, those 18 earn 0.54 yuan.
    for (int d = 1; d <= days; ++d) {
        videosBy[static_cast<size_t>(d)] =
            std::max(videosBy[static_cast<size_t>(d)], videosBy[static_cast<size_t>(d) - 1]);
        MoneyDay& day = out[static_cast<size_t>(d)];
        day.videos = videosBy[static_cast<size_t>(d)] - videosBy[static_cast<size_t>(d) - 1];
        day.revenue = day.videos * r.revenue().YuanPerVideo();
    }
    for (const Payout& payout : p.payouts) {
        // Days here are spans of 1440 minutes from the first session's start, not from midnight.
        // Minute 1500 gives floor(1.04) + 1 = day 2. The clamp puts a time outside the schedule on
        // the first or last day, so that it stays in the totals and inside the vector.
        int d = std::clamp(static_cast<int>(std::floor(payout.calendarMinutes / 1440.0)) + 1, 1, days);
        // Books the payout on its day and on the run at once. Videos and revenue are instead
        // summed into the run further down, so a new field needs one of the two ways, not both.
        for (MoneyDay* day : {&out[static_cast<size_t>(d)], &out[0]}) {
            day->byKind[payout.kind] += payout.yuan;
            (payout.kind == "review" ? day->inReview : day->paid) += payout.yuan;
        }
    }
    for (double at : p.refusals) {
        int d = std::clamp(static_cast<int>(std::floor(at / 1440.0)) + 1, 1, days);
        ++out[static_cast<size_t>(d)].refused;
        ++out[0].refused;
    }
    for (int d = 1; d <= days; ++d) {
        out[0].videos += out[static_cast<size_t>(d)].videos;
        out[0].revenue += out[static_cast<size_t>(d)].revenue;
    }
    return out;
}

std::string MoneySectionHtml(const EconomyReport& r) {
    std::ostringstream h;
    h << "<h2>Money flow</h2>\n";
    const RevenueModel& m = r.revenue();
    // A model left at its defaults earns 0 a video, so the table below still prints, with revenue
    // at 0.00 and payouts marked as having no revenue.
    if (!m.read) {
        h << "<p class=\"fail\">The desktop host's eCPM range could not be read from settings.json: "
             "no ad revenue is modelled.</p>\n";
    } else {
        h << "<p>Ad revenue is modelled as the host pays it: each rewarded video at an eCPM drawn "
             "from "
          << Fixed(m.ecpmMin, 2) << " to " << Fixed(m.ecpmMax, 2) << " yuan per 1000 videos ("
          << HtmlEscape(m.setting) << "), " << Fixed(m.YuanPerVideo() * 1000, 2)
          << " yuan per 1000 on average. Payouts are every withdrawal the game server booked in "
             "the player's ledger; a tier of 1 yuan or more is paid after review, the rest at "
             "once. Refused requests book nothing and cost the player nothing: they are counted, "
             "from the server's answers, as refused.</p>\n";
    }
    h << "<table>\n<tr><th>player</th><th>videos</th><th>ad revenue (yuan)</th>";
    for (const auto& [kind, label] : Kinds()) h << "<th>" << HtmlEscape(label) << "</th>";
    h << "<th>paid</th><th>in review</th><th>refused (requests)</th><th>payouts / revenue (run)</th>"
         "<th>highest day (payouts / revenue)</th></tr>\n";
    for (const PlayerFigures& p : r.players()) {
        std::vector<MoneyDay> days = PlayerMoney(r, p);
        const MoneyDay& run = days[0];
        h << "<tr><td>" << p.index + 1 << "</td>";
        if (!p.ledgerRead) {
            // Spans the columns after the player's number: the kinds plus seven fixed ones
            // (videos, revenue, paid, in review, refused, run ratio, highest day). Adding a column
            // to the header means changing the 7.
            h << "<td colspan=\"" << Kinds().size() + 7
              << "\">the ledger of the player's data folder could not be read</td></tr>\n";
            continue;
        }
        h << "<td>" << run.videos << "</td><td>" << Fixed(run.revenue, 2) << "</td>";
        for (const auto& kind : Kinds()) {
            auto it = run.byKind.find(kind.first);
            h << "<td>" << Fixed(it == run.byKind.end() ? 0 : it->second, 2) << "</td>";
        }
        // Starts at 1 to leave out the run's slot. The strict comparison keeps the earliest of
        // equal days, so a player without payouts shows day 1 with 0.00.
        const MoneyDay* worst = nullptr;
        for (size_t d = 1; d < days.size(); ++d)
            if (!worst || days[d].Ratio() > worst->Ratio()) worst = &days[d];
        h << "<td>" << Fixed(run.paid, 2) << "</td><td>" << Fixed(run.inReview, 2) << "</td><td>"
          << run.refused << "</td><td>"
          << Ratio(run.Ratio()) << "</td><td>"
          << (worst ? "day " + std::to_string(worst->day) + ": " + Ratio(worst->Ratio()) : "")
          << "</td></tr>\n";
    }
    h << "</table>\n";

    // Where the ingots (withdrawable in ingot tiers) came from and went.
    std::set<std::string> names;
    // Collects the names over the players first, so that the rows share one set of columns even
    // when a player lacks some of them. The set also fixes their order, sorted by the raw name and
    // not by the label.
    for (const PlayerFigures& p : r.players())
        for (const auto& entry : p.ingotsBySource) names.insert(entry.first);
    h << "<h3>Ingots by source and use (yuan)</h3>\n<table>\n<tr><th>player</th>";
    for (const std::string& name : names) h << "<th>" << HtmlEscape(IngotLabel(name)) << "</th>";
    h << "</tr>\n";
    for (const PlayerFigures& p : r.players()) {
        h << "<tr><td>" << p.index + 1 << "</td>";
        for (const std::string& name : names) {
            auto it = p.ingotsBySource.find(name);
            ResourceFlow flow = it == p.ingotsBySource.end() ? ResourceFlow{} : it->second;
            h << "<td>" << (flow.spent ? "-" + Yuan(flow.spent) : Yuan(flow.gained)) << "</td>";
        }
        h << "</tr>\n";
    }
    h << "</table>\n";
    return h.str();
}

void MoneyCsvRows(const EconomyReport& r, const CsvRow& row) {
    for (const PlayerFigures& p : r.players())
        for (const auto& [name, flow] : p.ingotsBySource) {
            std::string who = std::to_string(p.index + 1);
            // Zero flows write no row, and a name with both gains and spendings writes two. The
            // empty texts hold the unused columns in place.
            if (flow.gained) row("ingots_by_source", who, IngotLabel(name), "", "", "", Yuan(flow.gained));
            if (flow.spent) row("ingots_spent", who, IngotLabel(name), "", "", "", Yuan(flow.spent));
        }
    for (const PlayerFigures& p : r.players()) {
        if (!p.ledgerRead) continue;
        std::string who = std::to_string(p.index + 1);
        // The run comes first, being slot 0, and the days follow in order.
        for (const MoneyDay& day : PlayerMoney(r, p)) {
            std::string item = day.day ? "day " + std::to_string(day.day) : "run";
            std::string videos = std::to_string(day.videos);
            row("ad_revenue", who, item, "", "", videos, Fixed(day.revenue, 4));
            for (const auto& kind : Kinds()) {
                auto it = day.byKind.find(kind.first);
                row("payout_" + kind.first, who, item, "", "", "",
                    Fixed(it == day.byKind.end() ? 0 : it->second, 2));
            }
            row("payout_paid", who, item, "", "", "", Fixed(day.paid, 2));
            row("payout_in_review", who, item, "", "", "", Fixed(day.inReview, 2));
            row("payout_refused", who, item, "", "", "", std::to_string(day.refused));
            // Uses inf where the page says "no revenue", keeping words out of the value column.
            row("payout_ratio", who, item, "", "", videos,
                day.Ratio() >= kNoRevenueRatio ? "inf" : Fixed(day.Ratio(), 4));
        }
    }
}

}  // namespace app
