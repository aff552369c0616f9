/*
 * Reads the report's command line into ReportOptions and derives from it when a session starts and
 * how many players run at once. Parsing goes in two stages: a loop checks the options one by one
 * against their own ranges, then the checks that need several options together run on the result.
 * The first problem ends parsing with a message, and the options may by then be partly filled, so
 * they are fit for use only after a true result. The usage text repeats the ranges and defaults by
 * hand and has to be changed along with them.
 */
#include "apps/game/report/report_options.h"

#include <algorithm>
#include <thread>

#include "engine/sys/date_time.h"
#include "engine/sys/format.h"

namespace app {
namespace {

// A whole number in [min, max].
bool WholeIn(const std::string& s, int min, int max, int& out) {
    // The bounds are compared as unsigned, so min must not be negative: it would turn into a huge
    // number and refuse everything. On failure out keeps its old value.
    uint64_t v = 0;
    if (!engine::ParseUnsigned(s, v) || v < static_cast<uint64_t>(min) || v > static_cast<uint64_t>(max))
        return false;
    out = static_cast<int>(v);
    return true;
}

// Parses straight into out, so after a false result out may hold the refused number. NaN fails
// both comparisons and is refused.
bool NumberIn(const std::string& s, double min, double max, double& out) {
    return engine::ParseDouble(s, out) && out >= min && out <= max;
}

}  // namespace

// Counts k from 0 and gives seconds from the first session's start. With 3 sessions a day and a 4
// hour gap, k = 4 is day 1, session 1: 86400 + 14400 = 100800. The division needs sessionsPerDay
// to be at least 1, which the parser's range ensures.
double ReportOptions::SessionStartSeconds(int k) const {
    int day = k / sessionsPerDay, inDay = k % sessionsPerDay;
    return day * 86400.0 + inDay * gapHours * 3600.0;
}

int ReportOptions::Parallel() const {
    // May be 0 when the core count is unknown, hence the minimum of 1 below.
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    // A player is one game process, busy on one core: as many at once as there are cores.
    int allowed = jobs > 0 ? jobs : std::max(1, cores);
    // More slots than players would stay idle: 8 players on 4 cores run 4 at once, and with 16
    // jobs allowed they run 8. The outer maximum keeps the result at 1 or more.
    return std::max(1, std::min(players, allowed));
}

std::string ReportUsage() {
    return "usage: game report --players N [--minutes M] [--days D] --out DIR [options]\n"
           "  runs N seeded autoplay players headless, in parallel, and writes DIR/report.html\n"
           "  (charts and tables) and DIR/report.csv (the same figures)\n"
           "  --players N          players, 1 to 1000\n"
           "  --minutes M          minutes of play of one session (default 20)\n"
           "  --days D             sessions across D days (default: one session)\n"
           "  --sessions K         sessions a day with --days (default 3)\n"
           "  --gap H              hours between the starts of a day's sessions (default 4)\n"
           "  --seed S             player p, session k plays with seed S + 1000 p + k (default 1)\n"
           "  --pace MIN[,MAX]     seconds between the players' actions (default 1,2)\n"
           "  --video-seconds S    length of a rewarded video (default 30)\n"
           "  --video-share F      share (0 to 1) of the optional videos each player watches\n"
           "                       (default 1: every video a popup offers)\n"
           "  --start TIME         local time of the first session, \"yyyy-MM-dd HH:mm:ss\"\n"
           "                       (default 2026-03-02 09:00:00)\n"
           "  --jobs J             players at once (default: one a core)\n"
           "  --sample-seconds S   seconds of play between two points of the series (default 5)\n"
           "  --assets DIR         shipped content (default: the build's assets folder)\n"
           "  --out DIR            where the page, the table and each player's files go\n";
}

// Options may come in any order, and a repeated one takes its last value.
bool ParseReportOptions(const std::vector<std::string>& args, ReportOptions& out,
                        std::string& error) {
    bool playersGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& opt = args[i];
        // Parsing goes on after a help request, so a later bad option is still reported; what help
        // skips is the checks after the loop.
        if (opt == "--help" || opt == "-h") {
            out.help = true;
            continue;
        }
        // An option has to be both in this table and in the chain below. One missing here is
        // refused as unknown, and one without a branch would be accepted with its value ignored.
        static const char* const kTakesValue[] = {
            "--players", "--minutes", "--days",           "--sessions",
            "--gap",     "--seed",    "--pace",           "--video-seconds", "--video-share",
            "--start",   "--jobs",    "--sample-seconds", "--assets",
            "--out"};
        if (std::none_of(std::begin(kTakesValue), std::end(kTakesValue),
                         [&](const char* o) { return opt == o; })) {
            error = "unknown option " + opt;
            return false;
        }
        if (i + 1 >= args.size()) {
            error = opt + " needs a value";
            return false;
        }
        // Takes the next argument as the value whatever it looks like: in "--minutes --days 3" the
        // text "--days" is read as the minutes and refused. The index moves on so that the value
        // is not read as an option.
        const std::string& value = args[++i];
        bool ok = true;
        std::string want;
        if (opt == "--players") {
            ok = WholeIn(value, 1, 1000, out.players);
            playersGiven = ok;
            want = "a whole number from 1 to 1000";
        } else if (opt == "--minutes") {
            ok = NumberIn(value, 0.1, 24 * 60, out.minutes);
            want = "minutes from 0.1 to 1440";
        } else if (opt == "--days") {
            int days = 0;
            ok = WholeIn(value, 1, 365, days);
            // Set only from a valid value, because its being set is what turns on the schedule
            // checks at the end.
            if (ok) out.days = days;
            want = "a whole number of days from 1 to 365";
        } else if (opt == "--sessions") {
            ok = WholeIn(value, 1, 24, out.sessionsPerDay);
            want = "a whole number from 1 to 24";
        } else if (opt == "--gap") {
            ok = NumberIn(value, 0.01, 24, out.gapHours);
            want = "hours from 0.01 to 24";
        } else if (opt == "--seed") {
            // The bound leaves room for the numbers added to S for player and session, so their
            // sum cannot wrap around.
            ok = engine::ParseUnsigned(value, out.seed) && out.seed < (uint64_t{1} << 62);
            want = "a whole number >= 0";
        } else if (opt == "--pace") {
            size_t comma = value.find(',');
            double min = 0, max = 0;
            // Without a comma, substr takes the whole text and max copies min, which must
            // therefore be parsed first: "2" gives 2 to 2 and "1,3" gives 1 to 3, while "3,1"
            // fails on max >= min.
            ok = engine::ParseDouble(value.substr(0, comma), min) &&
                 (comma == std::string::npos ? (max = min, true)
                                             : engine::ParseDouble(value.substr(comma + 1), max)) &&
                 min >= 0.02 && max >= min && max <= 600;
            if (ok) out.paceMin = min, out.paceMax = max;
            want = "MIN or MIN,MAX seconds (0.02 <= MIN <= MAX <= 600)";
        } else if (opt == "--video-seconds") {
            ok = NumberIn(value, 0, 3600, out.videoSeconds);
            want = "seconds from 0 to 3600";
        } else if (opt == "--video-share") {
            ok = NumberIn(value, 0, 1, out.videoShare);
            want = "a share from 0 to 1";
        } else if (opt == "--start") {
            // Parsed just to check it; the text itself is what is stored.
            ok = engine::DateTime::Parse(value).has_value();
            if (ok) out.start = value;
            want = "a local time \"yyyy-MM-dd HH:mm:ss\"";
        } else if (opt == "--jobs") {
            ok = WholeIn(value, 1, 1000, out.jobs);
            want = "a whole number from 1 to 1000";
        } else if (opt == "--sample-seconds") {
            ok = NumberIn(value, 0.1, 3600, out.sampleSeconds);
            want = "seconds from 0.1 to 3600";
        } else if (opt == "--assets") {
            ok = !value.empty();
            out.assetsDir = value;
            want = "a folder";
        } else if (opt == "--out") {
            ok = !value.empty();
            out.outDir = value;
            want = "a folder";
        }
        // Shared by the branches, each of which supplies its range in want, as in: --days needs a
        // whole number of days from 1 to 365, not "0".
        if (!ok) {
            error = opt + " needs " + want + ", not \"" + value + "\"";
            return false;
        }
    }
    if (out.help) return true;
    if (!playersGiven) {
        error = "--players is missing";
        return false;
    }
    if (out.outDir.empty()) {
        error = "--out is missing";
        return false;
    }
    // A day's sessions follow one another and end before the next day's first.
    if (out.days) {
        double sessionHours = out.minutes / 60.0;
        // A gap equal to the session's length passes, the next session then starting as the last
        // one ends. With one session a day the gap is not used, so it is not checked.
        if (out.sessionsPerDay > 1 && out.gapHours < sessionHours) {
            error = "--gap must be at least a session's length (" + std::to_string(sessionHours) +
                    " h)";
            return false;
        }
        // The last session starts after one gap fewer than there are sessions. Three of 20
        // minutes, 4 hours apart, end at 8.33 hours and fit; seven end at 24.33 and are refused.
        if ((out.sessionsPerDay - 1) * out.gapHours + sessionHours > 24) {
            error = "a day's sessions do not fit in 24 hours (--sessions, --gap, --minutes)";
            return false;
        }
    }
    return true;
}

}  // namespace app
