/*
 * Reports where the players' energy and gold came from and what they went on, as an HTML section
 * and as table rows. Both outputs take a player's ResourceFlows, a mapping from source to gained
 * and spent amounts, from EconomyReport::Flows, once for day 1 and once for the whole run. The
 * page adds the flows up across players and shows medians, while the rows keep a player's figures
 * apart. Nothing is stored between calls.
 */
#include "apps/game/report/report_resources.h"

#include <algorithm>
#include <functional>
#include <sstream>


namespace app {
namespace {

using Value = std::function<int64_t(const ResourceFlows&)>;

int64_t Sum(const ResourceFlows& flows, bool spent) {
    int64_t sum = 0;
    for (const auto& [source, flow] : flows) sum += spent ? flow.spent : flow.gained;
    return sum;
}

// The sources that gave (or the uses that took) anything over the run, most first.
std::vector<int> Ranked(const std::vector<ResourceFlows>& run, bool spent) {
    // Summed in a map and then sorted stably, so equal totals keep ascending source order: totals
    // of 50 for source 1, 50 for 3 and 80 for 7 give 7, 1, 3. Zero amounts never enter the map, so
    // a source that gave nothing gets no row.
    std::map<int, int64_t> total;
    for (const ResourceFlows& flows : run)
        for (const auto& [source, flow] : flows)
            if (int64_t v = spent ? flow.spent : flow.gained) total[source] += v;
    std::vector<std::pair<int, int64_t>> order(total.begin(), total.end());
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<int> sources;
    for (const auto& entry : order) sources.push_back(entry.first);
    return sources;
}

const char* Kind(Resource resource) {
    return resource == Resource::Energy ? "energy" : "gold";
}

}  // namespace

std::string ResourceSectionHtml(const EconomyReport& r, Resource resource) {
    // The flows of each player that played: on day 1, and over the whole run.
    std::vector<ResourceFlows> scopes[2];
    for (const PlayerFigures& p : r.players()) {
        // A player without samples would enter the medians as a row of zeros and pull them down.
        if (p.series.empty()) continue;
        // The order of the two scopes must match the table's headings: day 1 first, then the whole
        // run.
        scopes[0].push_back(r.Flows(p, resource, 1));
        scopes[1].push_back(r.Flows(p, resource, std::nullopt));
    }
    std::ostringstream h;
    // Writes one table row: the sum and the median of value for each scope. Gains of 0, 10 and 50
    // show as 60 and 10.0. With no players the cells read 0 and 0.0.
    auto line = [&](const std::string& label, bool video, const Value& value, bool total) {
        const char* cell = total ? "th" : "td";
        h << "<tr><" << cell << " class=\"l\">" << HtmlEscape(label) << "</" << cell << "><"
          << cell << ">" << (video ? "video" : "") << "</" << cell << ">";
        for (const auto& scope : scopes) {
            int64_t all = 0;
            std::vector<double> each;
            for (const ResourceFlows& flows : scope) {
                all += value(flows);
                each.push_back(static_cast<double>(value(flows)));
            }
            h << "<" << cell << ">" << all << "</" << cell << "><" << cell << ">"
              << Fixed(Median(each), 1) << "</" << cell << ">";
        }
        h << "</tr>\n";
    };
    const bool energy = resource == Resource::Energy;
    h << "<h2>" << (energy ? "Energy by source" : "Gold by source and use") << "</h2>\n"
      << "<p>Every change of the players' " << Kind(resource)
      << " by where it came from and what it went on: the sum over all players, and the "
         "median of the players' own sums. <em>video</em>: the player watched a rewarded "
         "video for it.</p>\n"
      << "<table><tr><th class=\"l\">source or use</th><th></th><th>day 1, all players</th>"
         "<th>day 1, median player</th><th>whole run, all players</th>"
         "<th>whole run, median player</th></tr>\n";
    // The rows are chosen and ordered by the whole run, so a source first used later still has its
    // row, with 0 under day 1.
    for (int source : Ranked(scopes[1], false))
        line(SourceInfo(source).label, SourceInfo(source).video,
             [source](const ResourceFlows& f) {
                 auto it = f.find(source);
                 // A player who never used the source counts as 0 and stays in the median.
                 return it == f.end() ? 0 : it->second.gained;
             },
             false);
    line("gained in all", false, [](const ResourceFlows& f) { return Sum(f, false); }, true);
    // This amount is already part of "gained in all", so the two must not be added together.
    line("from rewarded videos", true, &EconomyReport::VideoGained, true);
    for (int source : Ranked(scopes[1], true))
        line(std::string("spent: ") + SourceInfo(source).label, false,
             [source](const ResourceFlows& f) {
                 auto it = f.find(source);
                 return it == f.end() ? 0 : it->second.spent;
             },
             false);
    line("spent in all", false, [](const ResourceFlows& f) { return Sum(f, true); }, true);
    // Negative when more was spent than gained. The median column is the median of the players'
    // own changes, which can differ from the difference of the two medians above.
    line("change", false, [](const ResourceFlows& f) { return Sum(f, false) - Sum(f, true); },
         true);
    h << "</table>\n";
    return h.str();
}

// Covers all players, including those without samples, whom the HTML section leaves out.
void ResourceCsvRows(const EconomyReport& r, const CsvRow& row) {
    for (Resource resource : {Resource::Energy, Resource::Gold})
        for (const PlayerFigures& p : r.players()) {
            std::string who = std::to_string(p.index + 1);
            // The empty optional asks Flows for the whole run and gets no suffix; the second pass
            // asks for day 1 and marks its sections "_day1".
            for (std::optional<int> day : {std::optional<int>(), std::optional<int>(1)}) {
                std::string kind = Kind(resource), suffix = day ? "_day1" : "";
                ResourceFlows flows = r.Flows(p, resource, day);
                for (const auto& [source, flow] : flows) {
                    // Gained and spent are tested separately, so one source can produce two rows,
                    // one or none.
                    if (flow.gained)
                        row(kind + "_by_source" + suffix, who, SourceInfo(source).label, "", "", "",
                            std::to_string(flow.gained));
                    if (flow.spent)
                        row(kind + "_spent" + suffix, who, SourceInfo(source).label, "", "", "",
                            std::to_string(flow.spent));
                }
                // Written even when the amount is 0, so each player has this row for both kinds
                // and both scopes.
                row(kind + "_from_videos" + suffix, who, kind + " from rewarded videos", "", "",
                    "", std::to_string(EconomyReport::VideoGained(flows)));
            }
        }
}

}  // namespace app
