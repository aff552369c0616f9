// Headless speed of the program a user runs: `game --headless --autoplay 10`
// from its start scene (boot, version check, table download, login) with its
// in-process services on loopback, timed from the spawn of the built game to
// its exit, as game seconds per wall second. Once with the player's files on
// the disk, as a player has them, and once on a RAM disk (/dev/shm), where the
// store's sync of every save costs nothing: the difference is what the syncs
// cost.
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/figures.h"

namespace {

constexpr double kMinutes = 10;
constexpr double kGoal = 1000;

std::string MakeTempDir(const std::filesystem::path& root) {
    std::string tmpl = (root / "headless_bench_XXXXXX").string();
    char* made = mkdtemp(tmpl.data());
    return made ? std::string(made) : std::string();
}

// Single quotes for the shell; a quote inside is closed, escaped and reopened.
std::string Quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct Outcome {
    double wall = 0;      // spawn to exit
    double gameSeconds = 0;
    double loopSeconds = 0;  // the program's own figure for its frame loop
    std::string error;
};

Outcome RunGame(const std::filesystem::path& root) {
    Outcome out;
    std::string dir = MakeTempDir(root);
    if (dir.empty()) {
        out.error = "no temporary folder under " + root.string();
        return out;
    }
    std::string command = Quoted(GAME_BINARY) + " --headless --seed 7 --autoplay " +
                          std::to_string(static_cast<int>(kMinutes)) + " --data-dir " + Quoted(dir) +
                          " 2>/dev/null";
    auto start = std::chrono::steady_clock::now();
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        out.error = "the game did not start";
        std::filesystem::remove_all(dir);
        return out;
    }
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        long frames = 0;
        double game = 0, loop = 0;
        if (std::sscanf(line, "game: %ld frames, %lf s of game time in %lf s", &frames, &game, &loop) == 3) {
            out.gameSeconds = game;
            out.loopSeconds = loop;
        }
    }
    int status = pclose(pipe);
    out.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        out.error = "the game exited with status " + std::to_string(status);
    else if (out.gameSeconds <= 0)
        out.error = "the game printed no summary";
    return out;
}

void Run(benchmark::State& state, const std::filesystem::path& root) {
    if (!std::filesystem::is_directory(root)) {
        state.SkipWithError(("no folder " + root.string()).c_str());
        return;
    }
    Outcome last;
    for (auto _ : state) {
        last = RunGame(root);
        if (!last.error.empty()) {
            state.SkipWithError(last.error.c_str());
            return;
        }
        state.SetIterationTime(last.wall);
    }
    state.counters["speed_x"] = last.gameSeconds / last.wall;
    state.counters["loop_speed_x"] = last.loopSeconds > 0 ? last.gameSeconds / last.loopSeconds : 0;
}

void BM_HeadlessAutoplay(benchmark::State& state) {
    Run(state, std::filesystem::temp_directory_path());
}
void BM_HeadlessAutoplayRamDisk(benchmark::State& state) {
    Run(state, "/dev/shm");
}

BENCHMARK(BM_HeadlessAutoplay)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessAutoplayRamDisk)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void Report(const bench::Figures& f, const std::string& where, const std::string& name) {
    double speed = f.Counter(name, "speed_x");
    if (speed <= 0) {
        std::printf("headless speed, files %s: not measured\n", where.c_str());
        return;
    }
    bench::PrintRatio("headless speed of `game --headless --autoplay 10`, files " + where +
                          " (game s / wall s, spawn to exit, median of 3)",
                      speed, kGoal, false);
    std::printf("  its frame loop alone: %.0f x\n", f.Counter(name, "loop_speed_x"));
}

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, [](const bench::Figures& f) {
        Report(f, "on the disk", "BM_HeadlessAutoplay");
        Report(f, "on a RAM disk", "BM_HeadlessAutoplayRamDisk");
        double disk = f.Counter("BM_HeadlessAutoplay", "speed_x");
        double ram = f.Counter("BM_HeadlessAutoplayRamDisk", "speed_x");
        if (disk > 0 && ram > 0) {
            const double onDisk = kMinutes * 60 / disk * 1e3, onRam = kMinutes * 60 / ram * 1e3;
            if (onDisk > onRam)
                std::printf("  the disk's syncs took %.0f ms of the %.0f ms on the disk\n", onDisk - onRam, onDisk);
            else  // the syncs run beside the frame; what the machine else does decides the order
                std::printf("  no cost of the disk's syncs to see: %.0f ms on the disk, %.0f ms on the RAM disk\n",
                            onDisk, onRam);
        }
    });
}
