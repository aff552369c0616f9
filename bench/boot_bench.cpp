// Loading every table of the normal set and the string table, as the boot
// does, against its floor: the same files read (the folder listed once, then
// one open, one size look, one read and one close each), the JSON library's event
// parser going over the tables with a handler that does nothing (the tables are
// read from those events; the same parser code the load runs), and the string
// table, a line format, split into its dictionary with nothing else.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench/support/bench_game.h"
#include "bench/support/figures.h"
#include "engine/io/json_rows.h"
#include "engine/io/resources.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/res_manager.h"
#include "game/foundation/table_manager.h"

namespace {

// The files the load reads: the tables' folder and its files, the string table's file.
struct Files {
    std::string folder;
    std::vector<std::string> tables;  // file names in the folder
    std::string texts;                // path of the string table
};

Files ListFiles() {
    namespace fs = std::filesystem;
    Files files;
    files.folder = (fs::path(engine::Resources::Root()) / game::ResManager::DefaultJsonPath).string();
    for (const auto& entry : fs::directory_iterator(files.folder)) {
        std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".json" || stem == game::LocalizationManager::TextName ||
            stem == game::LocalizationManager::TextAuditName)
            continue;
        files.tables.push_back(entry.path().filename().string());
    }
    files.texts = (fs::path(engine::Resources::Root()) / "Text" /
                   (std::string(game::LocalizationManager::TextName) + ".txt"))
                      .string();
    return files;
}

// The whole file in the fewest system calls: open, a look at its size, read, close.
std::string ReadAt(int dirFd, const std::string& name) {
    std::string bytes;
    int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        bytes.resize(static_cast<size_t>(st.st_size));
        ssize_t got = ::read(fd, bytes.data(), bytes.size());
        bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    }
    ::close(fd);
    return bytes;
}

struct Bytes {
    std::vector<std::string> tables;
    std::string texts;
    size_t size = 0;
};

// The tables are every file of their folder: it is listed (names only), then
// the files read relative to it.
Bytes ReadBytes(const Files& files) {
    Bytes b;
    DIR* listing = ::opendir(files.folder.c_str());
    size_t listed = 0;
    while (listing && ::readdir(listing)) ++listed;
    benchmark::DoNotOptimize(listed);
    int dirFd = listing ? ::dirfd(listing) : -1;
    for (const std::string& name : files.tables) {
        b.tables.push_back(ReadAt(dirFd, name));
        b.size += b.tables.back().size();
    }
    if (listing) ::closedir(listing);
    b.texts = ReadAt(AT_FDCWD, files.texts);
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

double Seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The load and its floor timed in turn, one of each per iteration, so that
// whatever else the machine does falls on both alike; the medians of each.
void BM_LoadAgainstFloor(benchmark::State& state) {
    auto* texts = game::LocalizationManager::Instance();
    const Files files = ListFiles();
    size_t size = 0;
    std::vector<double> loads, floors, reads;
    auto load = [&] {
        auto t0 = std::chrono::steady_clock::now();
        game::TableManager::Init();
        texts->Text = {};  // read from its file again, as at a launch
        texts->Init();
        loads.push_back(Seconds(t0, std::chrono::steady_clock::now()));
    };
    auto floor = [&] {
        auto t0 = std::chrono::steady_clock::now();
        const Bytes bytes = ReadBytes(files);
        auto t1 = std::chrono::steady_clock::now();
        for (const std::string& table : bytes.tables)
            benchmark::DoNotOptimize(engine::json::rows::ParseOnly(table));
        benchmark::DoNotOptimize(SplitLines(bytes.texts));
        auto t2 = std::chrono::steady_clock::now();
        floors.push_back(Seconds(t0, t2));
        reads.push_back(Seconds(t0, t1));
        size = bytes.size;
    };
    for (auto _ : state) {
        // The load goes first in one iteration and last in the next: neither
        // always meets the caches as the other left them.
        if (loads.size() % 2 == 0) {
            load();
            floor();
        } else {
            floor();
            load();
        }
        state.SetIterationTime(loads.back() + floors.back());
    }
    state.counters["load_us"] = bench::Median(loads) * 1e6;
    state.counters["floor_us"] = bench::Median(floors) * 1e6;
    state.counters["read_us"] = bench::Median(reads) * 1e6;
    state.counters["bytes"] = static_cast<double>(size);
    state.counters["tables"] = static_cast<double>(files.tables.size());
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
        bench::PrintFigure("floor (the folder listed, the same files read, the JSON library's event parser over them with a handler that does nothing, the text lines split), median", floor, "us");
        bench::PrintFigure("  of the floor, listing and reading the files, median", f.Counter(name, "read_us"), "us");
        bench::PrintRatio("load / floor", floor > 0 ? load / floor : 0, 1.3);
        if (game.Errors() > 0)
            std::printf("errors logged: %zu, first: %s\n", game.Errors(),
                        game.FirstError().c_str());
    });
}
