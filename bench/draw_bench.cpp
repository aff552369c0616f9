// The window path: one frame of the main scene under heavy play, the game step
// and the drawing, drawn off-screen at 720 x 1280 in SDL's software renderer
// (the slowest renderer a player's machine falls back to), as a share of the
// 16.67 ms budget of a frame at 60 frames a second. The drawing alone is
// measured beside it. The renderer draws again only the parts of the frame
// that changed; afterwards the same play is drawn whole by a second renderer
// and the frames compared.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <numeric>
#include <vector>

#include "bench/support/bench_game.h"
#include "bench/support/figures.h"
#include "bench/support/heavy_play.h"
#include "engine/render/renderer.h"
#include "game/app_entry.h"
#include "game/ui/ui_manager.h"

namespace {

constexpr double kBudgetUs = 1e6 / 60.0;
constexpr double kGoal = 0.25;

bench::BenchGame* gGame = nullptr;
std::unique_ptr<bench::HeavyPlay> gPlay;
engine::Renderer* gRenderer = nullptr;
std::vector<double> gFrames, gDraws;          // microseconds, with the entry's panel open
std::vector<double> gOpenFrames, gOpenDraws;  // the same with every panel closed: the whole field in view
size_t gWhole = 0, gOpenWhole = 0;            // frames of each drawn whole
double gTiles = 0, gOpenTiles = 0;            // share of the tiles drawn again, summed over the frames
size_t gPanelsLeft = 0;                       // panels still open in the second run

// Heavy play goes on, drawn by the renderer (only what changed) and by a second
// one that draws each frame whole: frames in which the two differ, of those
// compared after a warm-up that lets both make the same textures.
size_t FramesNotDrawnAlike(bench::BenchGame& game, engine::Renderer& partial, int warmUp, int compared) {
    engine::Renderer whole;
    whole.SetSpriteResolver(game::LookUpSprite);
    whole.SetPartialRedraw(false);
    if (!whole.OpenOffscreen()) return static_cast<size_t>(compared);
    size_t differ = 0;
    for (int i = 0; i < warmUp + compared; ++i) {
        gPlay->Direct();
        game.Step();
        engine::RgbaImage a = partial.Capture(), b = whole.Capture();
        if (i >= warmUp) differ += a.pixels != b.pixels;
    }
    return differ;
}

double Mean(const std::vector<double>& v) {
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

void DrawHeavyFrames(benchmark::State& state, std::vector<double>& frames, std::vector<double>& draws,
                     size_t& whole, double& tiles) {
    for (auto _ : state) {
        gPlay->Direct();
        auto t0 = std::chrono::steady_clock::now();
        gGame->Step();
        auto t1 = std::chrono::steady_clock::now();
        gRenderer->Draw();
        auto t2 = std::chrono::steady_clock::now();
        double us = std::chrono::duration<double, std::micro>(t2 - t0).count();
        state.SetIterationTime(us * 1e-6);
        frames.push_back(us);
        draws.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
        const engine::FrameStats& drawn = gRenderer->LastFrame();
        whole += drawn.drawnWhole;
        tiles += drawn.tiles ? static_cast<double>(drawn.tilesDrawn) / static_cast<double>(drawn.tiles) : 1.0;
        gPlay->Count();
    }
    state.counters["median_us"] = bench::Percentile(frames, 0.5);
}

// The main scene as a player enters it: the orchard panel open over the field.
void BM_DrawnHeavyFrame(benchmark::State& state) { DrawHeavyFrames(state, gFrames, gDraws, gWhole, gTiles); }

// Every panel closed: the road, the heroes and the shots in view.
void BM_DrawnHeavyFrameFieldInView(benchmark::State& state) {
    if (auto* ui = game::UIManager::Instance()) ui->ReturnHome();
    for (int i = 0; i < 60; ++i) {
        gPlay->Direct();
        gGame->Step();
    }
    auto* ui = game::UIManager::Instance();
    gPanelsLeft = ui ? ui->StackDepth() : 0;
    DrawHeavyFrames(state, gOpenFrames, gOpenDraws, gOpenWhole, gOpenTiles);
}

// A minute of game time each, one drawn frame an iteration.
BENCHMARK(BM_DrawnHeavyFrame)->UseManualTime()->Iterations(60 * 60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawnHeavyFrameFieldInView)->UseManualTime()->Iterations(60 * 60)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bench::BenchGame game;
    gGame = &game;
    gPlay = std::make_unique<bench::HeavyPlay>(game, bench::HeavyPlayLoad{});
    engine::Renderer renderer;
    renderer.SetSpriteResolver(game::LookUpSprite);
    if (!renderer.OpenOffscreen()) {
        std::fprintf(stderr, "draw_bench: no off-screen picture\n");
        return 1;
    }
    gRenderer = &renderer;
    int status = bench::RunBenchmarks(argc, argv, [&](const bench::Figures&) {
        const engine::FrameStats& last = renderer.LastFrame();
        std::printf("last frame drew %zu pictures and %zu shapes\n", last.pictures, last.shapes);
        auto report = [](const char* scene, const std::vector<double>& frames, const std::vector<double>& draws,
                         size_t whole, double tiles) {
            double median = bench::Percentile(frames, 0.5), p99 = bench::Percentile(frames, 0.99);
            std::printf("%s:\n", scene);
            bench::PrintFigure("  drawn frame (step + software drawing), median", median, "us");
            bench::PrintFigure("  drawn frame, mean", Mean(frames), "us");
            bench::PrintFigure("  drawn frame, 99th percentile", p99, "us");
            bench::PrintFigure("  drawing alone, median", bench::Percentile(draws, 0.5), "us");
            std::printf("  drawn frame / 16.67 ms budget: median %.1f %%, mean %.1f %%, 99th percentile %.1f %%\n",
                        median / kBudgetUs * 100, Mean(frames) / kBudgetUs * 100, p99 / kBudgetUs * 100);
            double share = median / kBudgetUs;
            double n = frames.empty() ? 1.0 : static_cast<double>(frames.size());
            std::printf("  tiles drawn again: %.1f %% on average; frames drawn whole: %zu of %zu\n", tiles / n * 100,
                        whole, frames.size());
            std::printf("  median within the goal of at most %.0f %%: %s\n", kGoal * 100,
                        median > 0 && share <= kGoal ? "met" : "NOT met");
        };
        report("entry panel open over the field", gFrames, gDraws, gWhole, gTiles);
        report("every panel closed, the field in view", gOpenFrames, gOpenDraws, gOpenWhole, gOpenTiles);
        if (gPanelsLeft > 0) std::printf("  (%zu panels opened again meanwhile)\n", gPanelsLeft);
        std::printf("frames drawn partly that differ from the same frames drawn whole: %zu of 60\n",
                    FramesNotDrawnAlike(game, renderer, 120, 60));
        if (game.Errors() > 0)
            std::printf("errors logged: %zu, first: %s\n", game.Errors(), game.FirstError().c_str());
    });
    gPlay.reset();
    return status;
}
