// The cost of one save of a late-game player record against its floor: the
// same JSON bytes enciphered with AES-256-ECB, written as Base64 and stored
// with one SQLite upsert in a store of the same kind (a rollback journal kept
// in place, full sync), with nothing else done. Measured on the disk and on
// a memory file system (tmpfs), where the sync costs nothing and the save's
// own work shows: the program runs itself once for each with --on DIR. The preference store commits on its writer thread,
// so a save is measured twice: what the frame pays (the record written,
// enciphered and queued) and the whole way to the disk (the same, then
// waiting until the writer has committed and synced it).
#include <linux/magic.h>
#include <openssl/evp.h>
#include <sqlite3.h>
#include <sys/vfs.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/bench_game.h"
#include "bench/support/figures.h"
#include "engine/io/json.h"
#include "engine/io/prefs.h"
#include "game/data/data_manager.h"
#include "game/foundation/game_settings.h"

namespace {

bench::BenchGame* gGame = nullptr;

// The floor's own store: the preference store's table and journal settings.
class FloorStore {
public:
    explicit FloorStore(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // The store's own journal settings: a rollback journal kept in place, full sync.
        const std::string sizeLimit =
            "PRAGMA journal_size_limit=" + std::to_string(engine::PlayerPrefs::kJournalLimitBytes);
        for (const char* sql : {"PRAGMA page_size=4096", "PRAGMA journal_mode=PERSIST", "PRAGMA synchronous=FULL",
                                sizeLimit.c_str()})
            sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        sqlite3_exec(db_,
                     "CREATE TABLE IF NOT EXISTS prefs (key BLOB PRIMARY KEY NOT NULL, type "
                     "INTEGER NOT NULL,"
                     " value) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_,
                           "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, 2, ?2)", -1,
                           &upsert_, nullptr);
    }
    ~FloorStore() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    bool Upsert(const std::string& key, const std::string& value) {
        sqlite3_bind_blob(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_blob(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        bool ok = sqlite3_step(upsert_) == SQLITE_DONE;
        sqlite3_reset(upsert_);
        return ok;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

// The whole way to the disk: the save, then the writer's commit and sync.
void SaveToDisk(game::DataManager* data) {
    data->SavePlayerData();
    engine::PlayerPrefs::Flush();
}

void BM_SavePlayerData(benchmark::State& state) {
    auto* data = game::DataManager::Instance();
    for (auto _ : state) SaveToDisk(data);
    state.counters["json_bytes"] =
        static_cast<double>(engine::json::Write(data->PlayerData()).size());
}

// The floor's work on the same JSON text: AES-256-ECB, Base64, one upsert.
class Floor {
public:
    Floor()
        : json_(engine::json::Write(game::DataManager::Instance()->PlayerData())),
          key_(game::GameSettings::Current().SaveKey),
          store_(gGame->dataDir() + "/floor.db"),
          ctx_(EVP_CIPHER_CTX_new()),
          cipher_(json_.size() + 16, '\0'),
          text_(4 * ((cipher_.size() + 2) / 3) + 1, '\0') {}
    ~Floor() { EVP_CIPHER_CTX_free(ctx_); }

    bool Save() {
        auto* out = reinterpret_cast<unsigned char*>(cipher_.data());
        int len = 0, tail = 0;
        EVP_EncryptInit_ex(ctx_, EVP_aes_256_ecb(), nullptr,
                           reinterpret_cast<const unsigned char*>(key_.data()), nullptr);
        EVP_EncryptUpdate(ctx_, out, &len, reinterpret_cast<const unsigned char*>(json_.data()),
                          static_cast<int>(json_.size()));
        EVP_EncryptFinal_ex(ctx_, out + len, &tail);
        int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text_.data()), out, len + tail);
        return store_.Upsert("Player_tovk", std::string(text_.data(), static_cast<size_t>(n)));
    }

private:
    std::string json_;
    std::string key_;
    FloorStore store_;
    EVP_CIPHER_CTX* ctx_;
    std::string cipher_;
    std::string text_;
};

void BM_SaveFloor(benchmark::State& state) {
    Floor floor;
    for (auto _ : state)
        if (!floor.Save()) state.SkipWithError("the floor's upsert failed");
}

// Saves and floors in turn, so that both meet the same load of the disk; the
// medians of each go into counters (microseconds): the save on the frame, the
// wait for its commit after it, and the floor.
void BM_SaveAndFloorInTurn(benchmark::State& state) {
    auto* data = game::DataManager::Instance();
    Floor floor;
    std::vector<double> frames, saves, floors;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        data->SavePlayerData();
        auto t1 = std::chrono::steady_clock::now();
        engine::PlayerPrefs::Flush();
        auto t2 = std::chrono::steady_clock::now();
        floor.Save();
        auto t3 = std::chrono::steady_clock::now();
        frames.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        saves.push_back(std::chrono::duration<double, std::micro>(t2 - t0).count());
        floors.push_back(std::chrono::duration<double, std::micro>(t3 - t2).count());
    }
    state.counters["frame_us"] = bench::Median(frames);
    state.counters["save_us"] = bench::Median(saves);
    state.counters["floor_us"] = bench::Median(floors);
}

// The parts of a save apart from the store, for the profile of where the time goes.
void BM_SaveJsonOnly(benchmark::State& state) {
    const auto& record = game::DataManager::Instance()->PlayerData();
    for (auto _ : state) benchmark::DoNotOptimize(engine::json::Write(record));
}

void BM_SaveCipherOnly(benchmark::State& state) {
    const std::string json = engine::json::Write(game::DataManager::Instance()->PlayerData());
    auto cipher = game::DataManager::CreateSaveCipher();
    for (auto _ : state) benchmark::DoNotOptimize(game::DataManager::EncryptRecord(*cipher, json));
}

BENCHMARK(BM_SavePlayerData)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_SaveFloor)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_SaveAndFloorInTurn)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_SaveJsonOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveCipherOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

// Whether the folder is on a memory file system.
bool OnTmpfs(const std::string& dir) {
    struct statfs fs {};
    return statfs(dir.c_str(), &fs) == 0 && fs.f_type == TMPFS_MAGIC;
}

int main(int argc, char** argv) {
    // Without --on: this program again, on the disk, then on tmpfs.
    std::string on;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == "--on" && i + 1 < argc) on = argv[++i];
        else rest.push_back(argv[i]);
    }
    if (on.empty()) {
        int status = 0;
        for (const char* dir : {"/var/tmp", "/dev/shm"}) {
            if (!std::filesystem::is_directory(dir)) continue;
            std::string command = std::string(argv[0]) + " --on " + dir;
            for (size_t i = 1; i < rest.size(); ++i) command += std::string(" ") + rest[i];
            std::printf("-- saves in %s (%s)\n", dir, OnTmpfs(dir) ? "tmpfs" : "disk");
            std::fflush(stdout);
            status |= std::system(command.c_str());
        }
        return status == 0 ? 0 : 1;
    }
    const bool memory = OnTmpfs(on);
    int count = static_cast<int>(rest.size());
    argv = rest.data();
    argc = count;
    bench::BenchGame game(on);
    gGame = &game;
    bench::FillLateGameRecord(game.Player());
    game::DataManager::Instance()->SavePlayerData();
    return bench::RunBenchmarks(argc, argv, [&](const bench::Figures& f) {
        double onFrame = f.Counter("BM_SaveAndFloorInTurn", "frame_us");
        double save = f.Counter("BM_SaveAndFloorInTurn", "save_us");
        double floor = f.Counter("BM_SaveAndFloorInTurn", "floor_us");
        bench::PrintFigure("record JSON", f.Counter("BM_SavePlayerData", "json_bytes"), "bytes");
        bench::PrintFigure("save on the frame (SavePlayerData: written, enciphered, queued)", onFrame, "us");
        bench::PrintFigure(
            "save to the disk (SavePlayerData, then the writer's commit and sync), median taken in turn "
            "with the floor",
            save, "us");
        bench::PrintFigure("floor (AES-256-ECB + Base64 + one SQLite upsert, kept rollback journal, full sync)",
                           floor, "us");
        bench::PrintRatio(std::string("save to the disk / floor, ") + (memory ? "on tmpfs" : "on the disk"),
                          floor > 0 ? save / floor : 0, memory ? 2.0 : 1.5);
        bench::PrintRatio("save on the frame / floor", floor > 0 ? onFrame / floor : 0, 2.0);
        // The store's sync to disk dominates both; processor time (of the
        // frame's thread: the writer's commit is not in it) shows the work
        // that is the save's own.
        double saveCpu = f.CpuSeconds("BM_SavePlayerData") * 1e6;
        double floorCpu = f.CpuSeconds("BM_SaveFloor") * 1e6;
        bench::PrintFigure("save, processor time", saveCpu, "us");
        bench::PrintFigure("floor, processor time", floorCpu, "us");
        bench::PrintRatio("save / floor in processor time", floorCpu > 0 ? saveCpu / floorCpu : 0,
                          2.0);
        bench::PrintFigure("  of which JSON writing", f.Seconds("BM_SaveJsonOnly") * 1e6, "us");
        bench::PrintFigure("  of which cipher and Base64", f.Seconds("BM_SaveCipherOnly") * 1e6,
                           "us");
        if (game.Errors() > 0)
            std::printf("errors logged: %zu, first: %s\n", game.Errors(),
                        game.FirstError().c_str());
    });
}
