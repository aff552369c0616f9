// Loading every table of the normal set and the string table, as the boot
// does, against the JSON library's event parser going over the same bytes with
// a handler that does nothing (the tables are read from those events), and the
// string table, a line format, split into its dictionary with nothing else.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench/support/bench_game.h"
#include "bench/support/figures.h"
#include "engine/io/resources.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/res_manager.h"
#include "game/foundation/table_manager.h"

namespace {

struct Bytes {
    std::vector<std::string> tables;
    std::string texts;
    size_t size = 0;
};

Bytes ReadBytes() {
    Bytes b;
    for (const engine::TextAsset& asset : game::ResManager::LoadAllJson()) {
        if (asset.name == game::LocalizationManager::TextName ||
            asset.name == game::LocalizationManager::TextAuditName)
            continue;
        b.tables.push_back(asset.text);
        b.size += asset.text.size();
    }
    b.texts =
        engine::Resources::LoadText(std::string("Text/") + game::LocalizationManager::TextName)
            .value_or("");
    b.size += b.texts.size();
    return b;
}

// "key = value" lines into a dictionary, comments and blank lines skipped.
std::unordered_map<std::string, std::string> SplitLines(std::string_view text) {
    std::unordered_map<std::string, std::string> dic;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        size_t eq = line.find('=');
        if (line.starts_with("//") || eq == std::string_view::npos) continue;
        dic.emplace(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
    }
    return dic;
}

// Takes every event of the parser and keeps nothing.
struct NullHandler {
    using json = nlohmann::json;
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t, const std::string&) { return true; }
    bool string(std::string&) { return true; }
    bool binary(json::binary_t&) { return true; }
    bool start_object(size_t) { return true; }
    bool end_object() { return true; }
    bool start_array(size_t) { return true; }
    bool end_array() { return true; }
    bool key(std::string&) { return true; }
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

double Seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The load and its floor timed in turn, one of each per iteration, so that
// whatever else the machine does falls on both alike; the medians of each.
void BM_LoadAgainstFloor(benchmark::State& state) {
    auto* texts = game::LocalizationManager::Instance();
    const Bytes bytes = ReadBytes();
    std::vector<double> loads, floors, reads;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        game::TableManager::Init();
        texts->Text = {};  // read from its file again, as at a launch
        texts->Init();
        auto t1 = std::chrono::steady_clock::now();
        for (const std::string& table : bytes.tables) {
            NullHandler handler;
            benchmark::DoNotOptimize(nlohmann::json::sax_parse(table, &handler));
        }
        benchmark::DoNotOptimize(SplitLines(bytes.texts));
        auto t2 = std::chrono::steady_clock::now();
        // The files alone, for the share of the load that is reading them.
        benchmark::DoNotOptimize(game::ResManager::LoadAllJson());
        benchmark::DoNotOptimize(
            engine::Resources::LoadText(std::string("Text/") + game::LocalizationManager::TextName));
        auto t3 = std::chrono::steady_clock::now();
        loads.push_back(Seconds(t0, t1));
        floors.push_back(Seconds(t1, t2));
        reads.push_back(Seconds(t2, t3));
        state.SetIterationTime(Seconds(t0, t2));
    }
    state.counters["load_us"] = bench::Median(loads) * 1e6;
    state.counters["floor_us"] = bench::Median(floors) * 1e6;
    state.counters["read_us"] = bench::Median(reads) * 1e6;
    state.counters["bytes"] = static_cast<double>(bytes.size);
    state.counters["tables"] = static_cast<double>(bytes.tables.size());
}

BENCHMARK(BM_LoadAgainstFloor)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bench::BenchGame game;
    return bench::RunBenchmarks(argc, argv, [&](const bench::Figures& f) {
        const char* name = "BM_LoadAgainstFloor";
        double load = f.Counter(name, "load_us");
        double floor = f.Counter(name, "floor_us");
        std::printf("%.0f tables and the string table, %.0f bytes; load and floor timed in turn\n",
                    f.Counter(name, "tables"), f.Counter(name, "bytes"));
        bench::PrintFigure("boot load (TableManager::Init and the string table), median", load, "us");
        bench::PrintFigure("floor (the JSON library's event parser over the same bytes, a handler that does nothing), median", floor, "us");
        bench::PrintFigure("  of the load, reading the files alone, median", f.Counter(name, "read_us"), "us");
        bench::PrintRatio("load / floor", floor > 0 ? load / floor : 0, 1.3);
        if (game.Errors() > 0)
            std::printf("errors logged: %zu, first: %s\n", game.Errors(),
                        game.FirstError().c_str());
    });
}
