// The economy report a tuner runs: `game report --players 8 --days 30` (each
// player three 20-minute sessions a day, every session a headless game of its
// own), timed from the spawn of the built game to its exit, against a goal of a
// minute. Its floor is one player alone: with a player on each core the eight
// take as long as one does, so the ratio of the two says how much running them
// side by side costs. REPORT_BENCH_JOBS caps the players at once (a machine
// shared with other work), which the line of figures says.
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/figures.h"

namespace {

constexpr int kPlayers = 8;
constexpr int kDays = 30;
constexpr double kGoalSeconds = 60;

// The wall seconds of the report of that many players, or -1 when it failed.
double Report(int players, const bench::TempFolder& folder, const std::string& jobs) {
    std::string command = std::string(GAME_BINARY) + " report --players " + std::to_string(players) +
                          " --days " + std::to_string(kDays) + " --out " +
                          (folder.path / ("p" + std::to_string(players))).string() +
                          (jobs.empty() ? "" : " --jobs " + jobs) + " >/dev/null 2>&1";
    auto start = std::chrono::steady_clock::now();
    int status = std::system(command.c_str());
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? wall : -1;
}

std::string Jobs() {
    const char* cap = std::getenv("REPORT_BENCH_JOBS");
    return cap ? cap : "";
}

void BM_Report(benchmark::State& state) {
    bench::TempFolder folder("report_bench");
    if (folder.path.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        double one = Report(1, folder, Jobs());
        double all = one < 0 ? -1 : Report(kPlayers, folder, Jobs());
        if (one < 0 || all < 0) {
            state.SkipWithError("the report did not finish");
            return;
        }
        state.counters["one_s"] = one;
        state.counters["all_s"] = all;
        state.SetIterationTime(one + all);
    }
}

BENCHMARK(BM_Report)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, [](const bench::Figures& f) {
        const char* name = "BM_Report";
        double one = f.Counter(name, "one_s"), all = f.Counter(name, "all_s");
        if (one <= 0 || all <= 0) {
            std::printf("report: not measured\n");
            return;
        }
        std::string jobs = Jobs();
        std::printf("game report --players %d --days %d, players at once: %s\n", kPlayers, kDays,
                    jobs.empty() ? "one a core (the default)" : ("at most " + jobs).c_str());
        bench::PrintFigure("the report of 8 players, spawn to exit", all, "s");
        bench::PrintFigure("floor (the report of one player alone)", one, "s");
        bench::PrintFigure("  8 players / one alone", all / one, "x");
        std::printf("the report of 8 players within a minute: %.1f s (goal <= %.0f s): %s\n", all, kGoalSeconds,
                    all <= kGoalSeconds ? "met" : "NOT met");
    });
}
