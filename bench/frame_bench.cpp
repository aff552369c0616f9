// One frame of the main scene under heavy play, as a share of the 16.67 ms
// budget of a frame at 60 frames a second.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/support/bench_game.h"
#include "bench/support/figures.h"
#include "bench/support/heavy_play.h"

namespace {

// Times single game steps under a steady heavy load and judges them against the frame budget, kept
// in microseconds like the samples (1e6 / 60 = 16666.7). The benchmark function can't be handed
// the game, so main builds the game and its load first and shares them through globals. Each timed
// step also lands in gFrames, from which the report callback takes its median, mean and
// percentiles.
constexpr double kBudgetUs = 1e6 / 60.0;

bench::BenchGame* gGame = nullptr;
std::unique_ptr<bench::HeavyPlay> gPlay;
std::vector<double> gFrames;  // microseconds

void BM_HeavyFrame(benchmark::State& state) {
    for (auto _ : state) {
        // Directing before the first clock reading and counting after the second keep the load's
        // own work out of the measured time.
        gPlay->Direct();
        auto t0 = std::chrono::steady_clock::now();
        gGame->Step();
        auto t1 = std::chrono::steady_clock::now();
        double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
        // The library takes seconds here: a step of 50 us goes in as 0.00005.
        state.SetIterationTime(us * 1e-6);
        gFrames.push_back(us);
        gPlay->Count();
    }
    state.counters["median_us"] = bench::Percentile(gFrames, 0.5);
}

// Three minutes of game time, one frame an iteration.
BENCHMARK(BM_HeavyFrame)->UseManualTime()->Iterations(3 * 60 * 60)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bench::BenchGame game;
    gGame = &game;
    gPlay = std::make_unique<bench::HeavyPlay>(game, bench::HeavyPlayLoad{});
    int status = bench::RunBenchmarks(argc, argv, [&](const bench::Figures&) {
        bench::HeavyPlayCounts a = gPlay->Averages();
        std::printf(
            "load per frame: %.1f heroes firing, %.1f enemies walking, %.1f projectiles flying, "
            "%.1f red packets flying; %.1f kills a second; a save in %.0f%% of the frames\n",
            a.heroesFiring, a.enemiesWalking, a.bulletsFlying, a.flyRedsFlying, a.kills,
            a.framesWithSave * 100);
        double median = bench::Percentile(gFrames, 0.5);
        bench::PrintFigure("frame, median", median, "us");
        // The lambda runs only when there are samples, so an empty run doesn't divide by zero.
        bench::PrintFigure("frame, mean", gFrames.empty() ? 0 : [] {
            double s = 0;
            for (double f : gFrames) s += f;
            return s / static_cast<double>(gFrames.size());
        }(), "us");
        bench::PrintFigure("frame, 90th percentile", bench::Percentile(gFrames, 0.9), "us");
        bench::PrintFigure("frame, 99th percentile", bench::Percentile(gFrames, 0.99), "us");
        // One percent of the budget is about 166.7 us: a median of 150 us prints 0.900 % and is
        // met, while a median of 0 never is.
        std::printf("frame median / 16.67 ms budget: %.3f %% (goal < 1 %%): %s\n",
                    median / kBudgetUs * 100,
                    median > 0 && median / kBudgetUs < 0.01 ? "met" : "NOT met");
        // Saves reach the disk on the store's writer thread; the frame only queues them.
        double p99 = bench::Percentile(gFrames, 0.99);
        std::printf("frame 99th percentile / 16.67 ms budget, saves on the disk: %.3f %% (goal <= 3 %%): %s\n",
                    p99 / kBudgetUs * 100, p99 > 0 && p99 / kBudgetUs <= 0.03 ? "met" : "NOT met");
        if (game.Errors() > 0)
            std::printf("errors logged: %zu, first: %s\n", game.Errors(),
                        game.FirstError().c_str());
    });
    // gPlay is a global built on main's local game, so it must go before game is destroyed.
    gPlay.reset();
    return status;
}
