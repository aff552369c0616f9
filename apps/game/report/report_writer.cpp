// The report's page (report.html) and table (report.csv), from its figures.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "apps/game/report/economy_report.h"
#include "apps/game/report/report_page.h"
#include "apps/game/report/report_money.h"
#include "apps/game/report/report_upgrades.h"
#include "apps/game/report/report_resources.h"
#include "apps/game/report/report_targets.h"

namespace app {
namespace {

// Amounts are kept as whole units and turned into yuan for output: 25000 units are 2.5 yuan.
constexpr double kUnitsPerYuan = 10000.0;
// Points drawn of one line at most; longer series are thinned evenly.
constexpr size_t kMaxPoints = 600;
// Points of the aggregate line.
constexpr int kMeanPoints = 300;

// Players pick a colour by index modulo the palette's size, so with ten colours player 11 looks
// like player 1. PlayerLine, the chart key and TierDots must use the same expression, or the key
// stops matching the lines.
const char* const kPalette[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd",
                                "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};

std::string Yuan(int64_t units) {
    return Fixed(static_cast<double>(units) / kUnitsPerYuan, 2);
}

// Minutes as a reader takes them in: minutes, hours or days.
std::string Duration(double minutes) {
    // The limits are exclusive: 0.5 gives 30.0 s, 90 gives 90.0 min, 120 already gives 2.0 h, and
    // 2880 gives 2.00 d. Below ten minutes a second decimal is kept.
    if (minutes < 1) return Fixed(minutes * 60, 1) + " s";
    if (minutes < 120) return Fixed(minutes, minutes < 10 ? 2 : 1) + " min";
    if (minutes < 48 * 60) return Fixed(minutes / 60, 1) + " h";
    return Fixed(minutes / 1440, 2) + " d";
}

// One figure that can be read from a sample. The key is the item name in the CSV series rows and
// also what Charts looks at to place the tier dots; the unit labels the axis and decides the
// decimals in the CSV.
struct Metric {
    const char* key;
    const char* title;
    const char* unit;
    std::function<double(const SamplePoint&)> value;
};

const std::vector<Metric>& Metrics() {
    // Built on the first call and shared afterwards. The order here is the order of the charts and
    // of the series rows for each sample.
    static const std::vector<Metric> metrics = {
        {"money", "Money (cash counter)", "yuan",
         [](const SamplePoint& s) { return s.money / kUnitsPerYuan; }},
        {"ingots", "Ingots", "yuan", [](const SamplePoint& s) { return s.ingots / kUnitsPerYuan; }},
        {"gold", "Gold", "gold", [](const SamplePoint& s) { return double(s.gold); }},
        {"energy", "Energy", "energy", [](const SamplePoint& s) { return double(s.energy); }},
        {"hero", "Highest hero level", "level",
         [](const SamplePoint& s) { return double(s.hero); }},
        {"battle", "Battle level", "level", [](const SamplePoint& s) { return double(s.battle); }},
        {"videos", "Rewarded videos watched", "videos",
         [](const SamplePoint& s) { return double(s.videos); }},
        {"adcoin", "Ad coins", "coins", [](const SamplePoint& s) { return double(s.adCoin); }},
    };
    return metrics;
}

// The player's value at play time t: its last sample at or before t.
std::optional<double> ValueAt(const PlayerFigures& p, const Metric& m, double t) {
    // Finds the first sample later than t and steps back one, which needs the series sorted by
    // play time. With samples at 0, 5 and 10 minutes, t = 7 stops at 10 and answers with the value
    // at 5.
    auto it = std::upper_bound(p.series.begin(), p.series.end(), t,
                               [](double x, const SamplePoint& s) { return x < s.playMinutes; });
    // Nothing was sampled yet at t, and there is no element before begin to step back to.
    if (it == p.series.begin()) return std::nullopt;
    return m.value(*(it - 1));
}

// Indices of at most kMaxPoints rows spread evenly over n, the last one always among them.
std::vector<size_t> Thinned(size_t n) {
    std::vector<size_t> at;
    // Division rounded up: 600 rows keep stride 1, 601 go to stride 2, and 1500 take every third
    // row.
    size_t stride = std::max<size_t>(1, (n + kMaxPoints - 1) / kMaxPoints);
    for (size_t i = 0; i < n; i += stride) at.push_back(i);
    // Adds the last row when the stride jumps over it, so a line ends where the player's samples
    // end. The test of n comes first because n - 1 would wrap around on an empty series.
    if (n && (n - 1) % stride) at.push_back(n - 1);
    return at;
}

ChartLine PlayerLine(const PlayerFigures& p, const Metric& m) {
    // The points start empty and are filled below from the thinned rows; a player without samples
    // would get a line without points, which Charts avoids by skipping such players.
    ChartLine line{
        "player " + std::to_string(p.index + 1), kPalette[p.index % std::size(kPalette)], 1.2, {}};
    for (size_t i : Thinned(p.series.size()))
        line.points.emplace_back(p.series[i].playMinutes, m.value(p.series[i]));
    return line;
}

// The mean over the players that have played to t.
ChartLine MeanLine(const std::vector<PlayerFigures>& players, const Metric& m, double maxPlay) {
    ChartLine line{"mean of the players", "#000000", 2.6, {}};
    // Runs to kMeanPoints inclusive, so the line has a point at time 0 and one at maxPlay itself
    // when there are values there.
    for (int i = 0; i <= kMeanPoints; ++i) {
        double t = maxPlay * i / kMeanPoints;
        double sum = 0;
        int count = 0;
        for (const PlayerFigures& p : players) {
            // Players whose samples ended before t leave the mean instead of being held at their
            // last value, so the line can jump where one drops out. The small tolerance keeps
            // rounding in t from dropping a player exactly at its last sample.
            if (p.series.empty() || p.series.back().playMinutes + 1e-9 < t) continue;
            // A player whose first sample lies after t has no value and is not counted, rather
            // than counting as zero.
            if (auto v = ValueAt(p, m, t)) sum += *v, ++count;
        }
        // Skipping times without values avoids a division by zero and leaves no false point at 0.
        if (count) line.points.emplace_back(t, sum / count);
    }
    return line;
}

// Builds both outputs from one report. The section methods append to the shared stream _h in the
// order Html calls them, and nothing clears it, so a second call of Html on the same object would
// return the page twice over. Csv writes to a stream of its own and does not touch _h.
class Writer {
public:
    explicit Writer(const EconomyReport& r) : _r(r), _targets(EvaluateTargets(r)) {}

    std::string Html() {
        // Head must come first, since it opens the document and holds the styles whose classes the
        // later sections use. Failures and Days write nothing when they have nothing to show, so
        // the other sections must not count on them.
        Head();
        _h << TargetsHtml(_targets);
        Failures();
        Summary();
        MilestonesTable();
        Charts();
        Days();
        Sources();
        _h << MoneySectionHtml(_r);
        _h << ResourceSectionHtml(_r, Resource::Energy) << ResourceSectionHtml(_r, Resource::Gold);
        Videos();
        LevelTimes();
        _h << UpgradesSectionHtml(_r);
        Withdrawals();
        Finals();
        _h << "</body>\n</html>\n";
        return _h.str();
    }

    std::string Csv() {
        std::ostringstream c;
        c << "section,player,item,play_minutes,calendar_minutes,videos,value\n";
        // Gives each row the seven columns of the header. Section, player, item and value pass
        // through CsvField; play, cal and videos go out as they are, so callers hand over plain
        // numbers or an empty string. The same function is passed on to the other sections'
        // writers, which keeps their rows in the same shape.
        auto row = [&](const std::string& section, const std::string& player,
                       const std::string& item, const std::string& play, const std::string& cal,
                       const std::string& videos, const std::string& value) {
            c << CsvField(section) << ',' << CsvField(player) << ',' << CsvField(item) << ','
              << play << ',' << cal << ',' << videos << ',' << CsvField(value) << '\n';
        };
        for (const PlayerFigures& p : _r.players()) {
            std::string who = std::to_string(p.index + 1);
            row("status", who, "status", "", "", "", p.ok() ? "ok" : p.failure);
            // A milestone the player did not reach gets no row, so a reader of the table must take
            // absence as not reached.
            for (const std::string& name : _r.MilestoneNames())
                if (auto m = _r.Milestone(p.index, name))
                    row("milestone", who, _r.MilestoneLabel(name), Fixed(m->playMinutes, 3),
                        Fixed(m->calendarMinutes, 3), std::to_string(m->videos), "");
            for (const auto& [source, units] : p.moneyBySource)
                row("money_by_source", who, EconomyReport::SourceName(source), "", "", "",
                    Yuan(units));
            for (const auto& [source, units] : p.moneySpent)
                row("money_spent", who, EconomyReport::SpendingName(source), "", "", "",
                    Yuan(units));
            // The play minutes and the video count behind the rate fill their own columns, and the
            // rate is the value.
            row("videos_per_hour", who, "videos per hour", Fixed(p.playMinutes, 3), "",
                std::to_string(p.videos()), Fixed(p.VideosPerHour(), 2));
            for (const Withdrawal& w : p.withdrawals)
                row("withdrawal", who,
                    "tier " + std::to_string(w.tier) + (w.cash ? " cash" : " ingots"),
                    Fixed(w.playMinutes, 3), Fixed(w.calendarMinutes, 3), "", Yuan(w.units));
            // Without a stored record the final rows are missing altogether rather than written as
            // zeros.
            if (p.stored) {
                const StoredRecord& s = *p.stored;
                for (auto [item, value] :
                     std::initializer_list<std::pair<const char*, std::string>>{
                         {"money", Yuan(s.money)},
                         {"ingots", Yuan(s.ingots)},
                         {"gold", std::to_string(s.gold)},
                         {"energy", std::to_string(s.energy)},
                         {"hero", std::to_string(s.hero)},
                         {"battle", std::to_string(s.battle)},
                         {"videos", std::to_string(s.videos)},
                         {"adcoin", std::to_string(s.adCoin)},
                         {"withdrawals", std::to_string(s.withdrawals)}})
                    row("final", who, item, Fixed(p.playMinutes, 3), "", "", value);
            }
            // The rows are thinned in the same way as the chart lines, and each kept sample gives
            // one row for each metric. Yuan gets four decimals because one unit is 0.0001 yuan, so
            // no unit is lost. The unit is compared as a std::string, since comparing the
            // character pointers would not compare the text.
            for (size_t i : Thinned(p.series.size()))
                for (const Metric& m : Metrics())
                    row("series", who, m.key, Fixed(p.series[i].playMinutes, 3),
                        Fixed(p.series[i].calendarMinutes, 3), std::to_string(p.series[i].videos),
                        Fixed(m.value(p.series[i]), m.unit == std::string("yuan") ? 4 : 0));
        }
        ResourceCsvRows(_r, row);
        MoneyCsvRows(_r, row);
        for (const PlayerFigures& p : _r.players())
            for (const auto& [level, minutes] : p.MinutesAtLevels())
                row("level_minutes", std::to_string(p.index + 1), "battle level " + std::to_string(level),
                    Fixed(minutes, 3), "", "", Fixed(minutes, 3));
        // Figures over all players carry the word median in the player column, where the other
        // rows have a number starting from 1.
        for (const auto& [level, minutes] : MedianMinutesAtLevels(_r))
            row("level_minutes", "median", "battle level " + std::to_string(level), Fixed(minutes, 3), "",
                "", Fixed(minutes, 3));
        UpgradeCsvRows(_r, row);
        TargetCsvRows(_targets, row);
        // Empty when the run has no schedule of days, so no day rows follow.
        std::vector<DayRow> days = DayRows();
        // The test of players sits in the inner loop's condition, so a day that nobody played
        // writes no rows at all.
        for (size_t day = 0; day < days.size(); ++day)
            for (int i = 0; i < kDayFigures && days[day].players; ++i)
                row("day", "median", "day " + std::to_string(day + 1) + " " + kDayNames[i], "", "",
                    "", Fixed(days[day].median[i], 4));
        for (const std::string& name : _r.MilestoneNames()) {
            auto agg = Aggregate(name);
            // The value says how many players the medians rest on, such as 3/5 for three of five;
            // a milestone nobody reached is left out.
            if (agg.reached)
                row("milestone", "median", _r.MilestoneLabel(name), Fixed(agg.play, 3),
                    Fixed(agg.calendar, 3), Fixed(agg.videos, 1),
                    std::to_string(agg.reached) + "/" + std::to_string(_r.players().size()));
        }
        return c.str();
    }

private:
    // The medians mean something only when reached is above zero, so callers test it before they
    // show the rest.
    struct Agg {
        int reached = 0;
        double play = 0, calendar = 0, videos = 0;
    };

    // Players who did not reach the milestone are left out, so the medians describe those who did
    // and can look better than the whole group. Each median is taken on its own: the play time and
    // the video count may come from different players.
    Agg Aggregate(const std::string& name) const {
        std::vector<double> play, cal, videos;
        for (const PlayerFigures& p : _r.players())
            if (auto m = _r.Milestone(p.index, name)) {
                play.push_back(m->playMinutes);
                cal.push_back(m->calendarMinutes);
                videos.push_back(m->videos);
            }
        return {static_cast<int>(play.size()), Median(play), Median(cal), Median(videos)};
    }

    void Head() {
        const ReportOptions& o = _r.options();
        _h << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
              "<title>Economy report</title>\n<style>\n"
              "body{font-family:sans-serif;margin:24px;color:#222;max-width:1200px}\n"
              "table{border-collapse:collapse;margin:8px 0 20px}\n"
              "th,td{border:1px solid #ccc;padding:3px "
              "8px;text-align:right;font-size:13px;vertical-align:top}\n"
              "th{background:#f3f3f3}td.l,th.l{text-align:left}\n"
              ".fail{color:#b00020}.none{color:#999}.met{color:#1b7f3b}\n"
              "p.status{font-size:16px;font-weight:bold}\n"
              "svg{display:block;margin:6px 0 18px}svg .grid{stroke:#e6e6e6}svg "
              ".frame{fill:none;stroke:#999}\n"
              "svg .session{stroke:#bbb;stroke-dasharray:4 4}svg .day{stroke:#888}svg "
              "text{font-size:11px;fill:#444}\n"
              "svg .tx{text-anchor:middle}svg .ty{text-anchor:end}svg "
              ".ct{font-size:14px;font-weight:bold}\n"
              ".key span{display:inline-block;margin-right:14px;font-size:13px}\n"
              ".key "
              "i{display:inline-block;width:18px;height:3px;margin-right:4px;vertical-align:middle}"
              "\n"
              "pre{background:#f7f7f7;padding:6px;font-size:12px;overflow:auto}\n"
              "</style>\n</head>\n<body>\n<h1>Economy report</h1>\n";
        // With a schedule of days o.minutes is the length of one session, as in "3 days of 2
        // sessions of 30.0 min, 4.00 h apart"; without one it is the length of the whole run.
        std::string schedule = o.days ? std::to_string(*o.days) + " days of " +
                                            std::to_string(o.sessionsPerDay) + " sessions of " +
                                            Duration(o.minutes) + ", " + Fixed(o.gapHours, 2) +
                                            " h apart"
                                      : "one session of " + Duration(o.minutes);
        _h << "<p>" << o.players << " autoplay players, " << HtmlEscape(schedule)
           << ", the first at " << HtmlEscape(o.start) << "; an action every "
           << HtmlEscape(Fixed(o.paceMin, 2)) << " to " << HtmlEscape(Fixed(o.paceMax, 2))
           << " s, rewarded videos of " << HtmlEscape(Fixed(o.videoSeconds, 1))
           << " s, of which each player watches a share of " << HtmlEscape(Fixed(o.videoShare, 2))
           << " of those offered; seed "
           << o.seed << " (player p, session k: seed + 1000 p + k). Ran in "
           << Fixed(_r.realSeconds(), 1) << " s, " << o.Parallel()
           << " players at once. The same figures: "
           << "<a href=\"report.csv\">report.csv</a>.</p>\n";
        // Gives "No players failed", "1 player failed" or "3 players failed"; the red class is set
        // when the count is not zero.
        int failed = _r.Failed();
        _h << "<p class=\"" << (failed ? "fail" : "") << "\">"
           << (failed ? std::to_string(failed) : "No") << " player" << (failed == 1 ? "" : "s")
           << " failed.</p>\n";
    }

    // The figures a designer looks at first, as medians over the players.
    void Summary() {
        _h << "<h2>In short</h2>\n<ul>\n";
        // These are milestone keys as Milestone takes them, and the reader sees their labels. One
        // that nobody reached keeps its line and says so, so the list has the same length in each
        // report.
        for (const char* name : {"merge", "win", "allowed", "withdrawn", "hero10"}) {
            Agg a = Aggregate(name);
            _h << "<li>" << HtmlEscape(_r.MilestoneLabel(name)) << ": ";
            if (a.reached)
                _h << Duration(a.play) << " of play, " << Duration(a.calendar) << " of calendar, "
                   << Fixed(a.videos, 1) << " videos (median of " << a.reached << " of "
                   << _r.players().size() << " players)";
            else
                _h << "no player reached it";
            _h << "</li>\n";
        }
        std::vector<double> money, hero, battle, rates, withdrawn;
        for (const PlayerFigures& p : _r.players()) {
            // A player without samples is left out of all five lists at once, which keeps the
            // medians below on the same set of players.
            if (p.series.empty()) continue;
            money.push_back(p.series.back().money / kUnitsPerYuan);
            hero.push_back(p.series.back().hero);
            battle.push_back(p.series.back().battle);
            rates.push_back(p.VideosPerHour());
            // Adds up cash and ingot withdrawals alike. A player who withdrew nothing counts as 0
            // and pulls the median down.
            double sum = 0;
            for (const Withdrawal& w : p.withdrawals) sum += w.units / kUnitsPerYuan;
            withdrawn.push_back(sum);
        }
        _h << "<li>at the end: money " << Fixed(Median(money), 2) << " yuan, hero level "
           << Fixed(Median(hero), 1) << ", battle level " << Fixed(Median(battle), 1) << ", "
           << Fixed(Median(rates), 1) << " videos an hour, " << Fixed(Median(withdrawn), 2)
           << " yuan withdrawn (medians)</li>\n</ul>\n";
    }

    void Failures() {
        // The heading is left out too when nobody failed; Head has already stated the count.
        if (!_r.Failed()) return;
        _h << "<h2 class=\"fail\">Failed players</h2>\n<table><tr><th>player</th><th "
              "class=\"l\">what happened</th>"
              "</tr>\n";
        for (const PlayerFigures& p : _r.players())
            if (!p.ok())
                _h << "<tr><td>" << p.index + 1 << "</td><td class=\"l\">" << HtmlEscape(p.failure)
                   << "</td></tr>\n";
        _h << "</table>\n";
    }

    void MilestonesTable() {
        _h << "<h2>Milestones</h2>\n<p>Minutes of play, minutes of calendar (from the first "
              "session's start) and "
              "rewarded videos watched until each was first reached. A tier is <em>allowed</em> "
              "when the "
              "withdrawal rules let its next withdrawal through (order, money or ingots, ad coins, "
              "battle level; "
              "the once-a-day gate of cash tiers aside); <em>withdrawn</em> when the player "
              "withdrew it.</p>\n";
        _h << "<table><tr><th class=\"l\">milestone</th><th>reached</th><th>median play</th>"
              "<th>median calendar</th><th>median videos</th>";
        for (const PlayerFigures& p : _r.players()) _h << "<th>player " << p.index + 1 << "</th>";
        _h << "</tr>\n";
        // One row for each milestone, reached or not, so the rows are the same for whatever set of
        // players was run.
        for (const std::string& name : _r.MilestoneNames()) {
            Agg a = Aggregate(name);
            _h << "<tr><td class=\"l\">" << HtmlEscape(_r.MilestoneLabel(name)) << "</td><td>"
               << a.reached << "/" << _r.players().size() << "</td>";
            // The placeholder writes three cells as well, because the players' cells that follow
            // would otherwise slide under the wrong headings.
            if (a.reached)
                _h << "<td>" << Duration(a.play) << "</td><td>" << Duration(a.calendar)
                   << "</td><td>" << Fixed(a.videos, 1) << "</td>";
            else
                _h << "<td class=\"none\">-</td><td class=\"none\">-</td><td class=\"none\">-</td>";
            for (const PlayerFigures& p : _r.players()) {
                // One cell stacks play time, calendar time and videos, in the order the text above
                // the table names them.
                if (auto m = _r.Milestone(p.index, name))
                    _h << "<td>" << Duration(m->playMinutes) << "<br>"
                       << Duration(m->calendarMinutes) << "<br>" << m->videos << " v</td>";
                else
                    _h << "<td class=\"none\">-</td>";
            }
            _h << "</tr>\n";
        }
        _h << "</table>\n";
    }

    void Charts() {
        // The longest play time of all players. It sets where MeanLine ends and whether the axis
        // is in hours.
        double maxPlay = 0;
        std::vector<double> starts;
        for (const PlayerFigures& p : _r.players()) {
            if (!p.series.empty()) maxPlay = std::max(maxPlay, p.series.back().playMinutes);
        }
        // Session starts: the play minutes each session began at (sessions are of equal length).
        const ReportOptions& o = _r.options();
        // Sorts the borders between sessions by kind. With three sessions a day of 30 minutes, k =
        // 3 gives 90 as a new day, while 30, 60, 120 and 150 are new sessions. Counting from 1
        // leaves out the start of the run.
        std::vector<double> days;
        for (int k = 1; k < o.Sessions(); ++k)
            (k % o.sessionsPerDay ? starts : days).push_back(k * o.minutes);
        // Without a schedule of days the split by sessionsPerDay has no meaning, so the day
        // borders become plain session borders. They are copied before days is cleared, and starts
        // is then no longer in rising order.
        if (!o.days) starts.insert(starts.end(), days.begin(), days.end()), days.clear();
        // The points and markers stay in minutes either way; only the label and xScale change, so
        // nothing else here needs converting.
        bool hours = maxPlay > 180;
        _h << "<h2>Over game time</h2>\n<p>Each player's line and the mean of the players still "
              "playing; a "
              "line shows at most "
           << kMaxPoints
           << " of its rows (all of them: players/pN/samples.csv).</p>\n<p class=\"key\">";
        for (const PlayerFigures& p : _r.players())
            _h << "<span><i style=\"background:" << kPalette[p.index % std::size(kPalette)]
               << "\"></i>player " << p.index + 1 << "</span>";
        _h << "<span><i style=\"background:#000;height:4px\"></i>mean</span>";
        _h << "<span>&#9675; a withdrawal tier first allowed</span><span>&#9632; a "
              "withdrawal</span>";
        if (!starts.empty()) _h << "<span>dashed: a new session</span>";
        if (!days.empty()) _h << "<span>solid: a new day</span>";
        _h << "</p>\n";
        for (const Metric& m : Metrics()) {
            // A fresh chart for each metric, so no lines or dots carry over from the one before.
            LineChart chart;
            chart.title = m.title;
            chart.xLabel = hours ? "hours of play" : "minutes of play";
            chart.xScale = hours ? 1 / 60.0 : 1;
            chart.yLabel = m.unit;
            chart.markers = starts;
            chart.dayMarkers = days;
            for (const PlayerFigures& p : _r.players())
                if (!p.series.empty()) chart.lines.push_back(PlayerLine(p, m));
            // With a single player the mean would only repeat that player's line.
            if (_r.players().size() > 1) chart.lines.push_back(MeanLine(_r.players(), m, maxPlay));
            // The key is compared as text through std::string, not as a pointer. Renaming either
            // key in Metrics would quietly lose that chart's dots.
            if (m.key == std::string("money")) TierDots(chart, m, true);
            if (m.key == std::string("ingots")) TierDots(chart, m, false);
            _h << ChartSvg(chart);
        }
    }

    // On the money (cash tiers) or ingots chart: where each tier was first allowed
    // and each withdrawal, on the player's line.
    void TierDots(LineChart& chart, const Metric& m, bool cash) const {
        for (const PlayerFigures& p : _r.players()) {
            const char* color = kPalette[p.index % std::size(kPalette)];
            std::string who = "player " + std::to_string(p.index + 1) + ": ";
            // Tiers of the other kind are skipped, so cash tiers show on the money chart and ingot
            // tiers on the ingots chart.
            for (const ReportTier& tier : _r.tiers()) {
                if (tier.cash != cash) continue;
                // The milestone's name is put together from the tier's id, such as allowed3 for
                // tier 3, and must match the names the report uses.
                std::string name = "allowed" + std::to_string(tier.id);
                // The height is looked up in the full series at that moment, though the line
                // itself is drawn from thinned rows. If the player had no sample yet, the dot is
                // left out.
                if (auto at = _r.Milestone(p.index, name))
                    if (auto y = ValueAt(p, m, at->playMinutes))
                        chart.dots.push_back(
                            {at->playMinutes, *y,
                             who + _r.MilestoneLabel(name) + " at " + Duration(at->playMinutes),
                             color, false});
            }
            // Unlike the allowed dots, of which a tier has one at most for a player, each
            // withdrawal gets its own. The last field tells the two apart: true here, false above.
            for (const Withdrawal& w : p.withdrawals)
                if (w.cash == cash)
                    if (auto y = ValueAt(p, m, w.playMinutes))
                        chart.dots.push_back({w.playMinutes, *y,
                                              who + "withdrew tier " + std::to_string(w.tier) +
                                                  " (" + Yuan(w.units) + " yuan) at " +
                                                  Duration(w.playMinutes),
                                              color, true});
        }
    }

    // This order is shared by kDayNames, the row array in DayRows, and the headings and decimals
    // in Days. A new figure has to go into the same place in all of them, with the count raised.
    static constexpr int kDayFigures = 10;
    static constexpr const char* kDayNames[kDayFigures] = {
        "money",  "ingots", "gold",   "energy",      "hero",
        "battle", "adcoin", "videos", "withdrawals", "withdrawn"};
    // When players is 0 the medians describe nobody, so both the page and the table look at
    // players before they print them.
    struct DayRow {
        int players = 0;
        double median[kDayFigures] = {};
    };

    // With a schedule of days: each day's end, as medians over the players who played
    // it; videos and withdrawals of that day.
    std::vector<DayRow> DayRows() const {
        const ReportOptions& o = _r.options();
        std::vector<DayRow> rows;
        // Without a schedule the condition fails at once and the result is empty. A day nobody
        // played still gets its entry, which keeps the position in the list equal to the day.
        for (int day = 0; o.days && day < *o.days; ++day) {
            // Sessions are numbered from 1: with three a day, day index 1 covers sessions 4 to 6.
            int firstSession = day * o.sessionsPerDay + 1,
                lastSession = firstSession + o.sessionsPerDay - 1;
            std::vector<double> v[kDayFigures];
            for (const PlayerFigures& p : _r.players()) {
                // Points at the player's last sample within the day. It points into p.series,
                // which does not change while it is in use.
                const SamplePoint* end = nullptr;
                int videosBefore = 0;
                for (const SamplePoint& s : p.series) {
                    // The video count runs on through the whole run, so the last count before the
                    // day is kept to be subtracted: 12 before and 19 at the end make 7 for the
                    // day. On the first day it stays 0. This relies on the samples being in
                    // session order.
                    if (s.session < firstSession) videosBefore = s.videos;
                    if (s.session >= firstSession && s.session <= lastSession) end = &s;
                }
                // No sample in these sessions means the player did not play the day; it is left
                // out rather than counted with zeros.
                if (!end) continue;
                double count = 0, yuan = 0;
                // Withdrawals carry their session, so the day's count and sum come straight from
                // it and need no subtraction.
                for (const Withdrawal& w : p.withdrawals)
                    if (w.session >= firstSession && w.session <= lastSession)
                        ++count, yuan += w.units / kUnitsPerYuan;
                // Follows the order of kDayNames. Money and the other balances are as they stood
                // at the day's end; videos, count and yuan belong to that day alone.
                double row[kDayFigures] = {end->money / kUnitsPerYuan,
                                           end->ingots / kUnitsPerYuan,
                                           double(end->gold),
                                           double(end->energy),
                                           double(end->hero),
                                           double(end->battle),
                                           double(end->adCoin),
                                           double(end->videos - videosBefore),
                                           count,
                                           yuan};
                for (int i = 0; i < kDayFigures; ++i) v[i].push_back(row[i]);
            }
            DayRow r;
            // The ten lists grow together, one entry for each player counted, so the size of the
            // first is the number of players.
            r.players = static_cast<int>(v[0].size());
            for (int i = 0; i < kDayFigures; ++i) r.median[i] = Median(v[i]);
            rows.push_back(r);
        }
        return rows;
    }

    void Days() {
        std::vector<DayRow> rows = DayRows();
        // No schedule of days, so no heading either.
        if (rows.empty()) return;
        _h << "<h2>Day by day</h2>\n<p>Medians over the players at the end of each day's last "
              "session; videos "
              "and withdrawals of that day.</p>\n<table><tr><th>day</th><th>players</th><th>money, "
              "yuan</th>"
              "<th>ingots, yuan</th><th>gold</th><th>energy</th><th>hero level</th><th>battle "
              "level</th>"
              "<th>ad coins</th><th>videos</th><th>withdrawals</th><th>withdrawn, yuan</th></tr>\n";
        // Decimals by position, in the order of kDayNames and of the headings above.
        const int decimals[kDayFigures] = {2, 2, 0, 0, 1, 1, 0, 1, 1, 2};
        for (size_t day = 0; day < rows.size(); ++day) {
            _h << "<tr><td>" << day + 1 << "</td><td>" << rows[day].players << "</td>";
            for (int i = 0; i < kDayFigures; ++i)
                _h << "<td>"
                   << (rows[day].players ? Fixed(rows[day].median[i], decimals[i])
                                         : std::string("-"))
                   << "</td>";
            _h << "</tr>\n";
        }
        _h << "</table>\n";
    }

    void Sources() {
        // Summed over the players by source number; the loop updates the source's total and the
        // grand total together, so the shares below add up against the same figure.
        std::map<int, int64_t> total;
        int64_t all = 0;
        for (const PlayerFigures& p : _r.players())
            for (const auto& [source, units] : p.moneyBySource)
                total[source] += units, all += units;
        // A map is ordered by source number, so the totals are copied to a list to put the largest
        // first. Sources with equal amounts may come out in either order.
        std::vector<std::pair<int, int64_t>> order(total.begin(), total.end());
        std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.second > b.second; });
        _h << "<h2>Money earned by source</h2>\n<table><tr><th class=\"l\">source</th><th>all "
              "players, yuan</th>"
              "<th>share</th>";
        for (const PlayerFigures& p : _r.players()) _h << "<th>player " << p.index + 1 << "</th>";
        _h << "</tr>\n";
        for (const auto& [source, units] : order) {
            // The share is worked out from units, not from rounded yuan: 2500 of 10000 units is
            // 25.0 %. When nothing was earned the test avoids a division by zero and prints 0.
            _h << "<tr><td class=\"l\">" << HtmlEscape(EconomyReport::SourceName(source))
               << "</td><td>" << Yuan(units) << "</td><td>"
               << Fixed(all ? 100.0 * units / all : 0, 1) << " %</td>";
            for (const PlayerFigures& p : _r.players()) {
                // A source missing from a player's map means that player earned nothing from it;
                // find is used because the report is const and must not gain entries.
                auto it = p.moneyBySource.find(source);
                _h << "<td>"
                   << (it == p.moneyBySource.end() ? std::string("0.00") : Yuan(it->second))
                   << "</td>";
            }
            _h << "</tr>\n";
        }
        _h << "<tr><th class=\"l\">all sources</th><th>" << Yuan(all) << "</th><th>100 %</th>";
        // Each player's sum comes from that player's whole map, so it covers the same sources as
        // the rows above.
        for (const PlayerFigures& p : _r.players()) {
            int64_t sum = 0;
            for (const auto& [source, units] : p.moneyBySource) sum += units;
            _h << "<th>" << Yuan(sum) << "</th>";
        }
        _h << "</tr>\n</table>\n";

        // Spending is kept apart from the earnings and listed in the order of the source numbers,
        // not by amount.
        std::map<int, int64_t> spent;
        for (const PlayerFigures& p : _r.players())
            for (const auto& [source, units] : p.moneySpent) spent[source] += units;
        _h << "<h3>Money spent</h3>\n";
        // Leaves the method early, so anything added after the spending table would be missing
        // from a report in which nobody spent money.
        if (spent.empty()) {
            _h << "<p>None.</p>\n";
            return;
        }
        _h << "<table><tr><th class=\"l\">on</th><th>all players, yuan</th>";
        for (const PlayerFigures& p : _r.players()) _h << "<th>player " << p.index + 1 << "</th>";
        _h << "</tr>\n";
        for (const auto& [source, units] : spent) {
            _h << "<tr><td class=\"l\">" << HtmlEscape(EconomyReport::SpendingName(source))
               << "</td><td>" << Yuan(units) << "</td>";
            for (const PlayerFigures& p : _r.players()) {
                auto it = p.moneySpent.find(source);
                _h << "<td>" << (it == p.moneySpent.end() ? std::string("0.00") : Yuan(it->second))
                   << "</td>";
            }
            _h << "</tr>\n";
        }
        _h << "</table>\n";
    }

    void Videos() {
        _h << "<h2>Rewarded videos</h2>\n<table><tr><th>player</th><th>minutes of "
              "play</th><th>videos</th>"
              "<th>videos per hour</th></tr>\n";
        // Takes in all players, while the summary leaves out those without samples, so the two
        // medians of videos an hour can differ.
        std::vector<double> rates;
        for (const PlayerFigures& p : _r.players()) {
            _h << "<tr><td>" << p.index + 1 << "</td><td>" << Fixed(p.playMinutes, 1) << "</td><td>"
               << p.videos() << "</td><td>" << Fixed(p.VideosPerHour(), 1) << "</td></tr>\n";
            rates.push_back(p.VideosPerHour());
        }
        _h << "<tr><th>median</th><th></th><th></th><th>" << Fixed(Median(rates), 1)
           << "</th></tr>\n</table>\n";
    }

    // The battle levels the median player stays longest at.
    void LevelTimes() {
        constexpr size_t kShown = 12;
        std::map<int, double> medians = MedianMinutesAtLevels(_r);
        std::vector<std::pair<int, double>> longest(medians.begin(), medians.end());
        // The list starts in level order and the sort is stable, so among levels with equal
        // medians the lower one comes first. That also settles which of them fall beyond the cut.
        std::stable_sort(longest.begin(), longest.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        // Cut down only when longer, since resize would otherwise fill the list up with made-up
        // levels 0.
        if (longest.size() > kShown) longest.resize(kShown);
        _h << "<h2>Time at each battle level</h2>\n<p>Minutes of play from a battle level's first "
              "reaching to the next level's (the last level: to the end of play); the levels "
              "where the median player stays longest.</p>\n<table><tr><th>level</th><th>median "
              "minutes</th><th>longest (player)</th><th>players there</th></tr>\n";
        // Worked out once here, because the loop below looks at every player again for each level
        // shown.
        std::vector<std::map<int, double>> players;
        for (const PlayerFigures& p : _r.players()) players.push_back(p.MinutesAtLevels());
        for (const auto& [level, median] : longest) {
            double worst = 0;
            int worstPlayer = 0, there = 0;
            for (size_t i = 0; i < players.size(); ++i)
                if (auto it = players[i].find(level); it != players[i].end()) {
                    ++there;
                    // With >= a tie goes to the later player, and a player with 0 minutes is still
                    // named instead of leaving number 0. The number is the position in the list
                    // plus one.
                    if (it->second >= worst) worst = it->second, worstPlayer = static_cast<int>(i) + 1;
                }
            _h << "<tr><td>" << level << "</td><td>" << Fixed(median, 1) << "</td><td>"
               << Fixed(worst, 1) << " (" << worstPlayer << ")</td><td>" << there << "</td></tr>\n";
        }
        _h << "</table>\n";
    }

    void Withdrawals() {
        _h << "<h2>Withdrawals made</h2>\n";
        // Counted before the table so that the sentence with the totals can stand above it.
        size_t count = 0;
        int64_t units = 0;
        for (const PlayerFigures& p : _r.players())
            for (const Withdrawal& w : p.withdrawals) ++count, units += w.units;
        _h << "<p>" << count << " withdrawal" << (count == 1 ? "" : "s") << ", " << Yuan(units)
           << " yuan in all.</p>\n";
        // The sentence above already says there were none, so no empty table follows.
        if (!count) return;
        _h << "<table><tr><th>player</th><th>session</th><th>tier</th><th "
              "class=\"l\">kind</th><th>yuan</th>"
              "<th>play</th><th>calendar</th></tr>\n";
        for (const PlayerFigures& p : _r.players())
            for (const Withdrawal& w : p.withdrawals)
                _h << "<tr><td>" << p.index + 1 << "</td><td>" << w.session << "</td><td>" << w.tier
                   << "</td><td class=\"l\">" << (w.cash ? "cash" : "ingots") << "</td><td>"
                   << Yuan(w.units) << "</td><td>" << Duration(w.playMinutes) << "</td><td>"
                   << Duration(w.calendarMinutes) << "</td></tr>\n";
        _h << "</table>\n";
    }

    void Finals() {
        _h << "<h2>Stored records at the "
              "end</h2>\n<table><tr><th>player</th><th>sessions</th><th>money, yuan</th>"
              "<th>ingots, yuan</th><th>gold</th><th>energy</th><th>hero level</th><th>battle "
              "level</th>"
              "<th>videos</th><th>ad coins</th><th>withdrawals</th></tr>\n";
        for (const PlayerFigures& p : _r.players()) {
            _h << "<tr><td>" << p.index + 1 << "</td><td>" << p.sessionsRun << "</td>";
            // The row still shows the player and the sessions run; the single cell spans the nine
            // remaining columns and must grow with them.
            if (!p.stored) {
                _h << "<td colspan=\"9\" class=\"l fail\">no stored record read</td></tr>\n";
                continue;
            }
            // These come from the record stored at the end, not from the last sample that the
            // summary uses, so the two sections can be held against each other.
            const StoredRecord& s = *p.stored;
            _h << "<td>" << Yuan(s.money) << "</td><td>" << Yuan(s.ingots) << "</td><td>" << s.gold
               << "</td><td>" << s.energy << "</td><td>" << s.hero << "</td><td>" << s.battle
               << "</td><td>" << s.videos << "</td><td>" << s.adCoin << "</td><td>" << s.withdrawals
               << "</td></tr>\n";
        }
        _h << "</table>\n";
    }

    // Held by reference, so the report must outlive the writer; WritePage keeps the writer as a
    // local for that reason.
    const EconomyReport& _r;
    const std::vector<TargetResult> _targets;  // measured once for the page and the table
    std::ostringstream _h;
};

bool WriteFile(const std::string& path, const std::string& text, std::string& error) {
    // Binary mode writes the line ends as they are on Windows too, and an older report of the same
    // name is replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the test matters: text still in the buffer is written out here, so a full
    // disk may show up only now. A file that could not be opened fails the same test.
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

bool EconomyReport::WritePage(std::string& error) const {
    std::error_code ec;
    // A failure here is not reported by itself; ec only keeps it from throwing. If the folder is
    // missing, opening the first file fails and WriteFile sets the error.
    std::filesystem::create_directories(_options.outDir, ec);
    // One writer serves both files, so the targets are evaluated once and agree between them.
    Writer writer(*this);
    // The page is written first, and the table is neither built nor written if that fails. A
    // failure of the second file leaves the new page in place.
    return WriteFile(_options.outDir + "/report.html", writer.Html(), error) &&
           WriteFile(_options.outDir + "/report.csv", writer.Csv(), error);
}

}  // namespace app
