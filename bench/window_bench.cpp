// What a player sees in a real window: the built game, in a window on the
// display (Xvfb in `make bench`), played by the autoplay player for two
// minutes, once as a new player and once on a late save (an hour of play),
// each frame timed from its input to its picture shown (the present
// included). The floor is measured in the same run: one full-frame copy of a
// 720 x 1280 texture and its present, paced at 60 frames a second, through
// the same renderer. Printed: median and 99th percentile as shares of the
// 16.67 ms budget, and the frames over it. The software renderer's pair of
// runs is made twice, the second after the first, so that the figures can be
// seen to hold.
//
// Arguments (after the benchmark library's own): --minutes M (default 2),
// --only software|accelerated, --runs N (software pairs, default 2).
#include <SDL.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/figures.h"

namespace {

namespace fs = std::filesystem;

constexpr double kBudgetUs = 1e6 / 60.0;
constexpr double kMedianGoal = 0.15;  // of the budget, software renderer
constexpr double kP99Goal = 0.25;
constexpr double kWholeGoal = 0.2;  // share of frames drawn whole

double gMinutes = 2;
std::string gOnly;
int gRuns = 2;

// The renderer a run asks SDL for: its software one, or whatever accelerated one it has.
struct Mode {
    const char* name;
    bool software;
};
constexpr Mode kModes[] = {{"software", true}, {"accelerated", false}};

// Runs a command with the renderer's driver chosen; true when it exits with 0.
bool RunGame(const std::string& options, const Mode& mode) {
    std::string env = mode.software ? "SDL_RENDER_DRIVER=software " : "";
    std::string command = env + GAME_BINARY + std::string(" ") + options + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Frames {
    std::vector<double> us;
    size_t whole = 0;
};

Frames ReadFrames(const fs::path& file) {
    Frames f;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        double us = 0;
        if (!(words >> us)) continue;
        f.us.push_back(us);
        // The frame's parts follow its time; "whole" ends a frame drawn whole.
        std::string word, last;
        while (words >> word) last = word;
        f.whole += last == "whole";
    }
    return f;
}

// The floor: a window of the game's size, one streaming texture of 720 x 1280
// copied whole and presented each frame, paced at 60 frames a second.
std::vector<double> FloorFrames(const Mode& mode, int frames) {
    std::vector<double> us;
    if (mode.software) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    else SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    // The game asks the same of SDL for its software window: the plain path to the display.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return us;
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 1280, 0);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, mode.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED)
               : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, 720, 1280)
                                    : nullptr;
    if (texture) {
        std::vector<uint32_t> pixels(720u * 1280u);
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            // A picture that changes every frame, so that nothing can be skipped.
            std::fill(pixels.begin(), pixels.end(), 0xff000000u | static_cast<uint32_t>(i * 2654435761u));
            SDL_UpdateTexture(texture, nullptr, pixels.data(), 720 * 4);
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            auto t0 = std::chrono::steady_clock::now();
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
            auto t1 = std::chrono::steady_clock::now();
            us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return us;
}

struct Result {
    std::string label;
    std::string mode;
    bool late = false;
    int run = 1;
    Frames frames;
    double floorMedianUs = 0, floorP99Us = 0;
    size_t floorOver = 0, floorFrames = 0;
    bool ran = false;
    bool software = false;
};
std::vector<Result> gResults;

// A late save: an hour of headless autoplay on the folder, made once; each run gets a copy.
const fs::path* LateSave() {
    static bench::TempFolder folder("window_bench_save");
    static bool made = !folder.path.empty() &&
                       RunGame("--headless --seed 11 --autoplay 60 --data-dir " + (folder.path / "data").string(), kModes[0]);
    static fs::path data = folder.path / "data";
    return made ? &data : nullptr;
}

void RunWindow(const Mode& mode, bool late, int run) {
    Result r;
    r.label = std::string(mode.name) + (late ? ", late save" : ", new player") +
              (run > 1 ? ", run " + std::to_string(run) : std::string());
    r.mode = mode.name;
    r.late = late;
    r.run = run;
    r.software = mode.software;
    bench::TempFolder f("window_bench");
    fs::path data = f.path / "data";
    const fs::path* save = late ? LateSave() : nullptr;
    std::error_code copied;
    if (save) fs::copy(*save, data, fs::copy_options::recursive, copied);
    if (!f.path.empty() && (!late || (save && !copied))) {
        fs::path times = f.path / "frames.txt";
        r.ran = RunGame("--seed 5 --autoplay " + std::to_string(gMinutes) + " --data-dir " + data.string() +
                            " --frame-times " + times.string(),
                        mode);
        r.frames = ReadFrames(times);
        r.ran = r.ran && !r.frames.us.empty();
    }
    std::vector<double> floor = FloorFrames(mode, 600);
    r.floorMedianUs = bench::Percentile(floor, 0.5);
    r.floorP99Us = bench::Percentile(floor, 0.99);
    r.floorOver = static_cast<size_t>(std::count_if(floor.begin(), floor.end(), [](double v) { return v > kBudgetUs; }));
    r.floorFrames = floor.size();
    gResults.push_back(std::move(r));
}

void BM_Window(benchmark::State& state) {
    for (auto _ : state) {
        for (const Mode& mode : kModes) {
            if (!gOnly.empty() && gOnly != mode.name) continue;
            for (int run = 1; run <= (mode.software ? gRuns : 1); ++run) {
                RunWindow(mode, false, run);
                RunWindow(mode, true, run);
            }
        }
        state.SetIterationTime(1);
    }
}
BENCHMARK(BM_Window)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// Prints a run's figures; true when its frame-time goals are met.
bool Report(const Result& r) {
    std::printf("%s:\n", r.label.c_str());
    if (!r.ran) {
        std::printf("  the game did not run in a window: NOT met\n");
        return false;
    }
    const std::vector<double>& us = r.frames.us;
    double median = bench::Percentile(us, 0.5), p99 = bench::Percentile(us, 0.99);
    size_t over = static_cast<size_t>(std::count_if(us.begin(), us.end(), [](double v) { return v > kBudgetUs; }));
    std::printf("  %zu frames; median %.0f us (%.1f %% of the budget), 99th percentile %.0f us (%.1f %%), "
                "slowest %.0f us; floor (a full-frame copy and present) %.0f us (%.1f %%), median / floor %.2f x\n",
                us.size(), median, median / kBudgetUs * 100, p99, p99 / kBudgetUs * 100,
                us.empty() ? 0 : *std::max_element(us.begin(), us.end()), r.floorMedianUs,
                r.floorMedianUs / kBudgetUs * 100, r.floorMedianUs > 0 ? median / r.floorMedianUs : 0);
    // The floor's own spread: what the display path alone costs at its worst on this machine now.
    std::printf("  floor's 99th percentile %.0f us (%.1f %%), floor frames over the budget %zu of %zu\n", r.floorP99Us,
                r.floorP99Us / kBudgetUs * 100, r.floorOver, r.floorFrames);
    std::printf("  frames over the 16.67 ms budget: %zu (goal 0): %s\n", over, over == 0 ? "met" : "NOT met");
    if (r.software) {
        std::printf("  median / budget: %.1f %% (goal <= %.0f %%): %s\n", median / kBudgetUs * 100,
                    kMedianGoal * 100, median / kBudgetUs <= kMedianGoal ? "met" : "NOT met");
        std::printf("  99th percentile / budget: %.1f %% (goal <= %.0f %%): %s\n", p99 / kBudgetUs * 100,
                    kP99Goal * 100, p99 / kBudgetUs <= kP99Goal ? "met" : "NOT met");
    }
    // Drawn whole: the first frame, one after each change of the window, and
    // frames where everything changed (a screen fading in or out); a renderer
    // that draws every frame whole shows 100 %.
    double wholeShare = us.empty() ? 1 : static_cast<double>(r.frames.whole) / static_cast<double>(us.size());
    std::printf("  frames drawn whole: %zu of %zu, %.1f %% (goal <= %.0f %%: only what changed drawn again): %s\n",
                r.frames.whole, us.size(), wholeShare * 100, kWholeGoal * 100,
                wholeShare <= kWholeGoal ? "met" : "NOT met");
    bool met = over == 0 && wholeShare <= kWholeGoal;
    if (r.software) met = met && median / kBudgetUs <= kMedianGoal && p99 / kBudgetUs <= kP99Goal;
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--minutes" && i + 1 < argc) gMinutes = std::max(0.05, std::atof(argv[++i]));
        else if (a == "--only" && i + 1 < argc) gOnly = argv[++i];
        else if (a == "--runs" && i + 1 < argc) gRuns = std::max(1, std::atoi(argv[++i]));
        else rest.push_back(argv[i]);
    }
    int count = static_cast<int>(rest.size());
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        std::printf("-- figures\nwindow: not measured (no display; `make bench` starts Xvfb): NOT met\n");
        return 0;
    }
    return bench::RunBenchmarks(count, rest.data(), [](const bench::Figures&) {
        std::printf("a %g-minute autoplay run in a window per line; each frame timed from its input to its "
                    "picture shown\n",
                    gMinutes);
        // Each software case: every run met its goals.
        std::map<std::string, std::pair<int, int>> held;  // label of the case -> runs met, runs
        for (const Result& r : gResults) {
            bool met = Report(r);
            if (!r.software) continue;
            auto& [runsMet, runs] = held[r.mode + (r.late ? ", late save" : ", new player")];
            runsMet += met;
            ++runs;
        }
        for (const auto& [label, counts] : held)
            std::printf("%s: the goals met in %d of %d runs (goal: every run): %s\n", label.c_str(), counts.first,
                        counts.second, counts.first == counts.second && counts.second >= 2 ? "met" : "NOT met");
    });
}
