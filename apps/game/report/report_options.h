#pragma once
// The command line of the economy report:
//   game report --players N [--minutes M] [--days D] [--sessions K] [--gap H]
//               [--seed S] [--pace MIN,MAX] [--video-seconds S] [--video-share F] [--start TIME]
//               [--jobs J] [--sample-seconds S] [--assets DIR] --out DIR
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ReportOptions {
    int players = 1;
    double minutes = 20;  // one session's minutes of play
    std::optional<int>
        days;  // unset: one session; set: sessionsPerDay sessions on each of so many days
    int sessionsPerDay = 3;
    double gapHours = 4;  // between the starts of two sessions of a day
    uint64_t seed = 1;    // player p (from 0), session k (from 0) plays with seed + 1000 p + k
    double paceMin = 1, paceMax = 2;
    double videoSeconds = 30;
    double videoShare = 1;  // of the optional videos each player watches
    std::string start = "2026-03-02 09:00:00";  // local time the first session starts
    int jobs = 0;                               // players at once; 0: as many as the machine allows
    double sampleSeconds = 5;
    std::string assetsDir;  // empty: the build's assets
    std::string outDir;
    std::string gameBinary;  // the game program each player runs
    bool help = false;

    // Sessions of one player, in order.
    int Sessions() const { return days ? *days * sessionsPerDay : 1; }
    // Seconds of calendar time from the first session's start to session k's.
    double SessionStartSeconds(int k) const;
    uint64_t Seed(int player, int session) const {
        return seed + 1000u * static_cast<uint64_t>(player) + static_cast<uint64_t>(session);
    }
    // The players run at once: jobs, or one a core of the machine, at most the players.
    int Parallel() const;
};

// Parses the arguments after "report"; false with a message for an unknown
// option, a missing value or a value out of range.
bool ParseReportOptions(const std::vector<std::string>& args, ReportOptions& out,
                        std::string& error);
std::string ReportUsage();

}  // namespace app
