// The game step with 40, 80, 160 and 320 enemies walking the road under heavy
// play: its processor time per frame at each load, as ratios to the 80-enemy
// step, to show that the step grows with the enemies in a line, not a square.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

#include "bench/support/bench_game.h"
#include "bench/support/figures.h"
#include "bench/support/heavy_play.h"

namespace {

// Processor time of this thread, so that other work on the machine counts less.
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Measured {
    double medianUs = 0;
    double walking = 0;
};
std::map<int, Measured> gMeasured;

// Heroes weak enough that the road fills: enemies leave it at its end, so the
// walking count is held by the spawns.
void BM_Step(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    bench::BenchGame game;
    bench::HeavyPlayLoad load;
    load.walkingEnemies = enemies;
    load.spawnsPerFrame = 2;
    load.enemyLevel = 45;
    bench::HeavyPlay play(game, load);
    std::vector<double> frames;
    for (auto _ : state) {
        play.Direct();
        double t0 = ThreadSeconds();
        game.Step();
        double us = (ThreadSeconds() - t0) * 1e6;
        state.SetIterationTime(us * 1e-6);
        frames.push_back(us);
        play.Count();
    }
    gMeasured[enemies] = {bench::Median(frames), play.Averages().enemiesWalking};
    state.counters["walking"] = play.Averages().enemiesWalking;
}

BENCHMARK(BM_Step)
    ->Arg(40)
    ->Arg(80)
    ->Arg(160)
    ->Arg(320)
    ->UseManualTime()
    ->Iterations(60 * 30)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, [&](const bench::Figures&) {
        double base = gMeasured.count(80) ? gMeasured[80].medianUs : 0;
        for (const auto& [enemies, m] : gMeasured)
            std::printf("%d enemies asked (%.1f walking a frame): step median %.1f us, %.2f x the 80-enemy step\n",
                        enemies, m.walking, m.medianUs, base > 0 ? m.medianUs / base : 0);
        // Four times the enemies: a linear step costs about four times as much.
        double ratio = base > 0 && gMeasured.count(320) ? gMeasured[320].medianUs / base : 0;
        bench::PrintRatio("step at 320 enemies / step at 80", ratio, 4.4);
        bool held = gMeasured.count(320) && gMeasured[320].walking >= 320 * 0.9 &&
                    gMeasured.count(80) && gMeasured[80].walking >= 80 * 0.9;
        std::printf("walking enemies held at the asked counts: %s\n", held ? "met" : "NOT met");
    });
}
