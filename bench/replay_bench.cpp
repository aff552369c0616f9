// What recording a run and replaying it cost: a scripted headless run (a new
// player's boot through the real-name form and the guide, then ten minutes of
// the battle on its own) as it is, with --record, and its tape played again
// with --replay, each timed from the spawn of the built game to its exit. A
// script plays the same way recorded or not, so the figures are the recorded
// and the replayed run's times against the plain run's, and the tape's size per
// minute of play.
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bench/support/figures.h"

namespace {

constexpr int kMinutes = 10;
constexpr double kRecordGoal = 1.15;  // recording adds at most 15 %
constexpr double kReplayGoal = 1.0;   // a replay asks no services: no slower than the run

namespace fs = std::filesystem;

struct Folder {
    fs::path path;
    Folder() {
        std::string tmpl = (fs::temp_directory_path() / "replay_bench_XXXXXX").string();
        if (char* made = mkdtemp(tmpl.data())) path = made;
    }
    ~Folder() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
};

// Runs the game with those options on a new data folder; wall seconds, or -1.
double Time(const std::string& options, const fs::path& data) {
    std::string command = std::string(GAME_BINARY) + " --headless --data-dir " + data.string() + " " +
                          options + " >/dev/null 2>&1";
    auto start = std::chrono::steady_clock::now();
    int status = std::system(command.c_str());
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? wall : -1;
}

const char* kScript =
    "wait-for StartBtn\nwait 0.5\nclick StartBtn\nwait-for txtName 10\n"
    "type txtName 张三\ntype txtId 11010519491231002X\nclick btnSure\nwait-for UIManager 15\n"
    "wait-for GuideBuyBtn 5\nclick GuideBuyBtn\nwait 0.3\nclick GuideBuyBtn\nwait 0.3\n"
    "drag MergeItem1 MergeItem2\nwait 0.6\nclick DrawButton\nclose-panels 10\nwait 0.5\n"
    "close-panels 10\nwait 0.5\nclose-panels 10\nwait 0.5\n";

// The run's options, with its script written into the folder.
std::string Run(const Folder& f) {
    std::string script = (f.path / "run.txt").string();
    std::ofstream(script) << kScript << "wait " << kMinutes * 60 << "\n";
    return "--seed 7 --script " + script;
}

void Timed(benchmark::State& state, const std::function<double(const Folder&)>& run) {
    for (auto _ : state) {
        Folder folder;
        double wall = folder.path.empty() ? -1 : run(folder);
        if (wall < 0) {
            state.SkipWithError("the game did not finish");
            return;
        }
        state.SetIterationTime(wall);
    }
}

void BM_Plain(benchmark::State& state) {
    Timed(state, [](const Folder& f) { return Time(Run(f), f.path / "data"); });
}

void BM_Recorded(benchmark::State& state) {
    double bytes = 0;
    Timed(state, [&bytes](const Folder& f) {
        double wall = Time(Run(f) + " --record " + (f.path / "run.tape").string(), f.path / "data");
        std::error_code ec;
        bytes = static_cast<double>(fs::file_size(f.path / "run.tape", ec));
        return wall;
    });
    state.counters["tape_kib_per_min"] = bytes / 1024.0 / kMinutes;
}

void BM_Replayed(benchmark::State& state) {
    Timed(state, [](const Folder& f) {
        std::string tape = (f.path / "run.tape").string();
        if (Time(Run(f) + " --record " + tape, f.path / "recorded") < 0) return -1.0;
        return Time("--replay " + tape, f.path / "replayed");
    });
}

#define RUN_ONCE_THRICE(fn) \
    BENCHMARK(fn)->UseManualTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit( \
        benchmark::kMillisecond)
RUN_ONCE_THRICE(BM_Plain);
RUN_ONCE_THRICE(BM_Recorded);
RUN_ONCE_THRICE(BM_Replayed);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, [](const bench::Figures& f) {
        double plain = f.Seconds("BM_Plain");
        if (plain <= 0) {
            std::printf("replay: not measured\n");
            return;
        }
        bench::PrintRatio("a recorded run's time against the same run's (boot and " +
                              std::to_string(kMinutes) + " min of play, median of 3)",
                          f.Seconds("BM_Recorded") / plain, kRecordGoal);
        bench::PrintRatio("its replay's time against the run's", f.Seconds("BM_Replayed") / plain,
                          kReplayGoal);
        bench::PrintFigure("tape size", f.Counter("BM_Recorded", "tape_kib_per_min"), "KiB per minute of play");
    });
}
