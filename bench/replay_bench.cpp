// What recording a run and replaying it cost: a new player's hour of headless
// autoplay (the boot, the guide, the battle, the panels, the videos and the
// payouts with the services they ask) as it is, with --record, and its tape
// played again with --replay, each timed in processor seconds from the spawn
// of the built game to its exit. A seeded autoplay plays the same way recorded
// or not, so the figures are the recorded and the replayed run's times against
// the plain run's, and the tape's size per minute of play, each the median of
// several rounds.
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/figures.h"

namespace {

// Long enough that the play, not the start of the process, is most of a run.
constexpr int kMinutes = 60;
constexpr int kRounds = 6;
constexpr double kRecordGoal = 1.15;  // recording adds at most 15 %
constexpr double kReplayGoal = 1.0;   // a replay asks no services: no slower than the run

namespace fs = std::filesystem;

// Processor seconds (user and system) of the finished children so far.
double ChildSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the game with those options on a new data folder; the processor
// seconds it took (waits on the disk, which vary from run to run, left out), or -1.
double Time(const std::string& options, const fs::path& data) {
    std::string command = std::string(GAME_BINARY) + " --headless --data-dir " + data.string() + " " +
                          options + " >/dev/null 2>&1";
    double before = ChildSeconds();
    int status = std::system(command.c_str());
    double spent = ChildSeconds() - before;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? spent : -1;
}

// The run's options: the same seed every round.
std::string Run(const bench::TempFolder&) {
    return "--seed 7 --autoplay " + std::to_string(kMinutes);
}

// One round a iteration: the plain run, the recorded run, and the replay of
// that round's tape, timed in turn so that whatever else the machine does
// falls on all three alike; the medians of the rounds.
void BM_RecordAndReplay(benchmark::State& state) {
    std::vector<double> plain, recorded, replayed;
    double bytes = 0;
    for (auto _ : state) {
        bench::TempFolder f("replay_bench");
        if (f.path.empty()) {
            state.SkipWithError("no temporary folder");
            return;
        }
        std::string tape = (f.path / "run.tape").string();
        // The plain run goes first in one round and last in the next.
        bool plainFirst = plain.size() % 2 == 0;
        double p = plainFirst ? Time(Run(f), f.path / "plain") : 0;
        double r = Time(Run(f) + " --record " + tape, f.path / "recorded");
        double q = r < 0 ? -1 : Time("--replay " + tape, f.path / "replayed");
        if (!plainFirst) p = Time(Run(f), f.path / "plain");
        if (p < 0 || r < 0 || q < 0) {
            state.SkipWithError("the game did not finish");
            return;
        }
        std::error_code ec;
        bytes = static_cast<double>(fs::file_size(tape, ec));
        plain.push_back(p);
        recorded.push_back(r);
        replayed.push_back(q);
        state.SetIterationTime(p + r + q);
    }
    state.counters["plain_s"] = bench::Median(plain);
    state.counters["recorded_s"] = bench::Median(recorded);
    state.counters["replayed_s"] = bench::Median(replayed);
    state.counters["tape_kib_per_min"] = bytes / 1024.0 / kMinutes;
}

BENCHMARK(BM_RecordAndReplay)->UseManualTime()->Iterations(kRounds)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, [](const bench::Figures& f) {
        const char* name = "BM_RecordAndReplay";
        double plain = f.Counter(name, "plain_s");
        if (plain <= 0) {
            std::printf("replay: not measured\n");
            return;
        }
        bench::PrintFigure("the run (boot and " + std::to_string(kMinutes) + " min of autoplay), median of " +
                               std::to_string(kRounds) + ", processor time",
                           plain * 1e3, "ms");
        bench::PrintRatio("a recorded run's time against the same run's", f.Counter(name, "recorded_s") / plain,
                          kRecordGoal);
        bench::PrintRatio("its replay's time against the run's", f.Counter(name, "replayed_s") / plain,
                          kReplayGoal);
        bench::PrintFigure("tape size", f.Counter(name, "tape_kib_per_min"), "KiB per minute of play");
    });
}
