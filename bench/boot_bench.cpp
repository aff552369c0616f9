// Loading every table of the normal set and the string table, as the boot
// does, against parsing the same bytes with the JSON library alone (and the
// string table, a line format, split into its dictionary with nothing else).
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

void BM_LoadTablesAndTexts(benchmark::State& state) {
    auto* texts = game::LocalizationManager::Instance();
    for (auto _ : state) {
        game::TableManager::Init();
        texts->Text = {};  // read from its file again, as at a launch
        texts->Init();
    }
}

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

void BM_ParseFloor(benchmark::State& state) {
    const Bytes bytes = ReadBytes();
    for (auto _ : state) {
        for (const std::string& table : bytes.tables)
            benchmark::DoNotOptimize(nlohmann::json::parse(table));
        benchmark::DoNotOptimize(SplitLines(bytes.texts));
    }
    state.counters["bytes"] = static_cast<double>(bytes.size);
    state.counters["tables"] = static_cast<double>(bytes.tables.size());
}

BENCHMARK(BM_LoadTablesAndTexts)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_ParseFloor)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    bench::BenchGame game;
    return bench::RunBenchmarks(argc, argv, [&](const bench::Figures& f) {
        double load = f.Seconds("BM_LoadTablesAndTexts") * 1e6;
        double floor = f.Seconds("BM_ParseFloor") * 1e6;
        std::printf("%.0f tables and the string table, %.0f bytes\n",
                    f.Counter("BM_ParseFloor", "tables"), f.Counter("BM_ParseFloor", "bytes"));
        bench::PrintFigure("boot load (TableManager::Init and the string table)", load, "us");
        bench::PrintFigure("floor (the JSON library's parse of the same bytes)", floor, "us");
        bench::PrintRatio("load / floor", floor > 0 ? load / floor : 0, 1.5);
        if (game.Errors() > 0)
            std::printf("errors logged: %zu, first: %s\n", game.Errors(),
                        game.FirstError().c_str());
    });
}
