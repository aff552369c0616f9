// Headless speed: game seconds simulated per wall second over ten minutes of
// game time on the main scene, with the fixed 1/60 s step of `game --headless`.
// Measured with the autoplay player playing (when the game has one) and with
// the scene running on its own with twelve heroes placed on the grid; each with
// the player's files on the disk, as a player has them, and on a RAM disk
// (/dev/shm), where the store's sync of every save to the disk costs nothing.
// The difference is the time the syncs take: the floor of a durable save.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/bench_game.h"
#include "bench/support/figures.h"
#include "game/app_entry.h"

namespace {

constexpr double kMinutes = 10;
constexpr long kFrames = static_cast<long>(kMinutes * 60 * 60);

// Runs the main scene for ten minutes of game time; the wall seconds it took.
double RunTenMinutes(bool autoplay, bool ramDisk, std::string* summary) {
    bench::BenchGame game(ramDisk ? "/dev/shm" : "");
    game.Player().ItemDatas.clear();
    if (!autoplay) bench::PrepareHeavyPlay(game.Player(), 20, 12);
    game.EnterMainScene();
    std::unique_ptr<game::Autoplayer> player = autoplay ? game::MakeAutoplayer(kMinutes) : nullptr;
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < kFrames; ++i) {
        if (player) player->Update();
        game.Step();
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (summary && player) *summary = player->Summary();
    return wall;
}

void Run(benchmark::State& state, bool autoplay, bool ramDisk) {
    if (autoplay && !game::MakeAutoplayer(kMinutes)) {
        state.SkipWithError("the game has no autoplay player");
        return;
    }
    if (ramDisk && !std::filesystem::is_directory("/dev/shm")) {
        state.SkipWithError("no RAM disk at /dev/shm");
        return;
    }
    std::string summary;
    double wall = 0;
    for (auto _ : state) {
        wall = RunTenMinutes(autoplay, ramDisk, &summary);
        state.SetIterationTime(wall);
    }
    state.counters["speed_x"] = wall > 0 ? kMinutes * 60 / wall : 0;
    if (!summary.empty()) state.SetLabel(summary);
}

void BM_HeadlessAutoplay(benchmark::State& state) {
    Run(state, true, false);
}
void BM_HeadlessAutoplayRamDisk(benchmark::State& state) {
    Run(state, true, true);
}
void BM_HeadlessHeroesPlaced(benchmark::State& state) {
    Run(state, false, false);
}
void BM_HeadlessHeroesPlacedRamDisk(benchmark::State& state) {
    Run(state, false, true);
}

BENCHMARK(BM_HeadlessAutoplay)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessAutoplayRamDisk)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessHeroesPlaced)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessHeroesPlacedRamDisk)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Speed on the disk and on the RAM disk, and what the syncs cost.
void Report(const bench::Figures& f, const std::string& what, const std::string& name) {
    double disk = f.Counter(name, "speed_x");
    double ram = f.Counter(name + "RamDisk", "speed_x");
    if (disk <= 0) {
        std::printf("headless speed, %s: not measured\n", what.c_str());
        return;
    }
    bench::PrintRatio("headless speed, " + what + ", files on the disk (game s / wall s)", disk,
                      1000, false);
    if (ram <= 0) return;
    bench::PrintRatio("headless speed, " + what + ", files on a RAM disk (game s / wall s)", ram,
                      1000, false);
    double syncs = kMinutes * 60 / disk - kMinutes * 60 / ram;
    std::printf("  the store's syncs to the disk took %.0f ms of the %.0f ms on the disk\n",
                syncs * 1e3, kMinutes * 60 / disk * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, [](const bench::Figures& f) {
        Report(f, "ten minutes of autoplay", "BM_HeadlessAutoplay");
        Report(f, "main scene with twelve heroes placed", "BM_HeadlessHeroesPlaced");
    });
}
