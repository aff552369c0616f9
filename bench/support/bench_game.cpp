/*
 * Boots the engine and the game inside a benchmark program, tears them down again, and writes the
 * player records that benchmarks run on. The engine and game are reached through static calls, so
 * two BenchGame objects alive at once would replace each other's clock, host and data folder.
 * Control goes from the constructor, through EnterMainScene where a scene is wanted, to repeated
 * Step calls that move the fake clock and the world together. The fill functions read the loaded
 * tables, so a BenchGame has to exist before they are called.
 */
#include "bench/support/bench_game.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/host/host_bridge.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/sys/clock.h"
#include "engine/sys/device.h"
#include "engine/sys/log.h"
#include "engine/sys/random.h"
#include "engine/ui/event_system.h"
#include "game/data/data_hooks.h"
#include "game/data/data_manager.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/hero_tbl.h"
#include "game/foundation/tables/seven_goal_tbl.h"
#include "game/foundation/tables/shop_tbl.h"
#include "game/foundation/tables/task_tbl.h"
#include "game/foundation/tables/technology_tbl.h"
#include "game/foundation/tables/the_study_skill_tbl.h"
#include "game/foundation/tables/with_draw_tbl.h"
#include "game/foundation/tables/with_draw_video_tbl.h"
#include "game/scenes/main_scene.h"
#include "game/scenes/services.h"
#include "hosts/desktop/desktop_host.h"

namespace bench {

// Counts error lines and keeps the text of the first, dropping the other levels, so that a
// benchmark can tell whether its run went wrong. The mutex guards both fields, which lets Write
// and the getters run on different threads.
class CountingSink : public engine::LogSink {
public:
    void Write(engine::LogLevel level, std::string_view line) override {
        if (level != engine::LogLevel::Error) return;
        std::lock_guard lock(mutex_);
        // The post-increment tests the old count: at 0 the line is stored and the count becomes 1,
        // and later errors only raise the count.
        if (errors_++ == 0) first_ = line;
    }
    size_t errors() const {
        std::lock_guard lock(mutex_);
        return errors_;
    }
    // Returns a copy made under the lock, so the caller holds no reference to a string that Write
    // could be changing.
    std::string first() const {
        std::lock_guard lock(mutex_);
        return first_;
    }

private:
    mutable std::mutex mutex_;
    size_t errors_ = 0;
    std::string first_;
};

namespace {

// Cells of the merge grid.
constexpr int kGridCells = 12;

// mkdtemp overwrites the six X's in place with a unique suffix and creates the folder, so the
// template has to be a writable string. It makes only the last path component, so root must
// already exist.
std::string MakeTempDir(const std::string& root) {
    std::filesystem::path base =
        root.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(root);
    std::string tmpl = (base / "mdbench-XXXXXX").string();
    char* made = mkdtemp(tmpl.data());
    return made ? made : tmpl;
}

// Hands out the table's own list, not a copy, so writing through it changes the table for every
// later reader; PrepareHeavyPlay relies on that. A missing table gives an empty list, and loops
// over it do nothing.
template <class T>
std::vector<typename T::Record>& Rows() {
    static std::vector<typename T::Record> none;
    auto table = game::TableManager::GetTable<T>();
    return table ? table->list : none;
}

// Every grid cell holds a hero of the level levelOf(cell) gives.
template <class LevelOf>
void FillGrid(game::PlayerData& player, LevelOf levelOf) {
    // Clearing first keeps the grid at twelve cells however often it is refilled.
    player.ItemDatas.clear();
    for (int i = 0; i < kGridCells; ++i) {
        game::PackageData cell;
        cell.index = i;
        cell.itemData.Index = i;
        cell.itemData.ItemType = game::ItemType::Item;
        cell.itemData.Level = levelOf(i);
        player.ItemDatas.push_back(cell);
    }
}

// Makes one entry for each table row, with StudyState cycling 0, 1, 2, 3 in row order, so a table
// of four or more rows shows all four states. The rows must have a TechID and the record a Datas
// list with these fields.
template <class Record, class Tbl>
void FillStudy(Record& record) {
    record.Datas.clear();
    int state = 0;
    for (const auto& row : Rows<Tbl>()) {
        auto& entry = record.Datas.emplace_back();
        entry.Id = row.TechID;
        entry.StudyState = state++ % 4;
        entry.TodayCurrentStudyCount = 2;
        entry.LastTotalSeconds = 63912345678.25;
    }
}

}  // namespace

// The resets come first so that state left by an earlier instance is gone before anything is
// installed. The clock, random seed, data folder and resource root are then set before the tables,
// services and player data are initialised, since those steps may read them.
BenchGame::BenchGame(const std::string& tempRoot)
    : dataDir_(MakeTempDir(tempRoot)),
      clock_(std::make_shared<engine::FakeClock>()),
      log_(std::make_shared<CountingSink>()) {
    engine::World::Reset();
    engine::EventSystem::Reset();
    engine::Input::Reset();
    engine::HostBridge::Reset();
    engine::Engine::Install();
    engine::Clock::SetSource(clock_);
    // A fixed seed starts each instance on the same random sequence, which keeps runs comparable.
    engine::Random::Seed(20260101);
    engine::Log::AddSink(log_);
    engine::Log::SetStderr(false);
    engine::Device::SetDataDirectory(dataDir_);
    engine::Device::ResetQuit();
    engine::PlayerPrefs::Open(dataDir_);
    engine::Resources::SetRoot(PROJECT_ASSETS_DIR);

    game::DataHooks::Reset();
    host_ = std::make_shared<hosts::DesktopHost>();
    engine::HostBridge::SetHost(host_);
    game::TableManager::Init();
    game::BuildServices();
    game::DataManager::Instance()->Init();
    // Player() goes through the DataManager, so this has to follow its Init.
    Player().InGuide = false;
}

// The world is reset first, while the host, preferences and clock are still installed for anything
// its teardown touches. The folder goes last, after the preferences in it are closed.
BenchGame::~BenchGame() {
    engine::World::Reset();
    engine::HostBridge::Reset();
    engine::EventSystem::Reset();
    game::DataHooks::Reset();
    engine::PlayerPrefs::Close();
    engine::Clock::SetSource(nullptr);
    engine::Log::RemoveSink(log_);
    engine::Log::SetStderr(true);
    std::error_code ec;
    // The error_code overload reports a failed deletion through ec instead of throwing, which
    // matters because an exception leaving a destructor ends the program.
    std::filesystem::remove_all(dataDir_, ec);
}

game::PlayerData& BenchGame::Player() {
    return game::DataManager::Instance()->PlayerData();
}

void BenchGame::EnterMainScene() {
    engine::World::RegisterScene("main", game::BuildMainScene);
    engine::World::LoadSceneNow("main");
    Step();
}

void BenchGame::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves before the world, so code running in the frame already reads the frame's
        // new time. Both get the same kFrame: 60 steps advance each by about one second.
        clock_->Advance(kFrame);
        engine::World::Step(kFrame);
    }
}

size_t BenchGame::Errors() const {
    return log_->errors();
}
std::string BenchGame::FirstError() const {
    return log_->first();
}

// Uses constants and values derived from indexes, nothing random, so the same tables give the same
// record on each run. The goals, tasks, withdrawals and study entries follow the table rows, so
// their number changes with the tables.
void FillLateGameRecord(game::PlayerData& p) {
    p.IsNewPlayer = false;
    p.InGuide = false;
    p.PlayerLevel = 58;
    p.Level = 36;
    p.GameLevel = 412;
    p.Exp = 91234;
    p.Id = "u-7f3c2a9b41d8";
    p.NickName = "守卫者之王";
    p.HeadName = "https://thirdwx.example/head/7f3c2a9b41d8/132";
    p.Gold = 1234567;
    p.Money = 98765432;
    p.Energy = 37;
    p.TodayOnlineTime = 5234.5f;
    p.TotalOnlineTime = 912345.75f;
    p.TotalADCount = 1432;
    p.OpenId = "oWx-desktop-open-id-000123";
    p.UserId = "desktop-user-id-000123";
    p.BindWeChat = true;
    p.PigLevel = 9;
    p.PigExp = 420;
    p.AdCoin = 18342;
    p.FhCoin = 912;
    p.AdLevel = 14;
    p.FlyRedPocketDailyCount = 27;
    p.DailyDrawCount = 6;
    p.loginNum = 47;
    p.videoNum = 1432;
    p.Yuanbao = 4567890;
    p.YuanbaoAdCount = 318;
    p.TotalWithDrawCount = 63;
    p.AddressList = {"北京市海淀区中关村大街27号", "13800138000", "张三"};

    // Gives levels 20 to 31 over cells 0 to 11, so no two cells hold the same level.
    FillGrid(p, [](int cell) { return 20 + cell; });

    p.SevenGoalDatas.Init();
    for (const auto& row : Rows<game::SevenGoalTbl>()) {
        // Adds a goal only for a day and type not found after Init, which keeps each pair from
        // being added twice.
        if (!p.SevenGoalDatas.GetByDayType(row.type, row.day)) {
            game::SevenGoalItemData goal;
            goal.Day = row.day;
            goal.Type = row.type;
            goal.MaxProgress = row.maxProgress;
            p.SevenGoalDatas.Goals.push_back(goal);
        }
    }
    int n = 0;
    for (auto& goal : p.SevenGoalDatas.Goals) {
        // Both lines use the same n, which is raised only in the second: the goal at n = 4 gets
        // MaxProgress + 4 and status 1.
        goal.CurrentProgress = goal.MaxProgress + n;
        goal.Status = n++ % 3;
    }
    for (int id = 1; id <= 6; ++id) p.SevenGoalDatas.WithDraws.emplace_back(id, id % 3);
    p.SevenGoalDatas.CurrentProgress = 640;

    p.TaskData.Tasks.clear();
    for (const auto& row : Rows<game::TaskTbl>()) {
        game::TaskItemData task;
        task.TaskId = row.taskId;
        task.Count = row.needCount;
        task.Rewarded = true;
        p.TaskData.Tasks.push_back(task);
    }
    // Entries of tasks that later tables dropped stay in the record.
    for (int i = static_cast<int>(p.TaskData.Tasks.size()); i < 30; ++i) {
        // i starts at the number of tasks taken from the table. With 20 of them this adds
        // task_1020 to task_1029 with counts 60 to 87; with 30 or more it adds none.
        game::TaskItemData task;
        task.TaskId = "task_" + std::to_string(1000 + i);
        task.Count = 3 * i;
        p.TaskData.Tasks.push_back(task);
    }

    p.WithDrawData.WithDrawList.clear();
    for (const auto& row : Rows<game::WithDrawTbl>())
        p.WithDrawData.WithDrawList.emplace_back(row.id, 2);
    p.WithDrawData.WithDrawRecordList.clear();
    // Months stay within 1 to 9 and days within 10 to 19, so the dates are valid. For i = 12 the
    // record is "2026-04-12 12:34:56", 0.8 and 1.
    for (int i = 0; i < 50; ++i)
        p.WithDrawData.WithDrawRecordList.emplace_back(
            "2026-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10) + " 12:34:56",
            0.3f + 0.1f * static_cast<float>(i % 7), 1 + i % 3);
    p.WithDrawData.SetTime = 187;

    p.WithDrawVideoDataList.clear();
    for (const auto& row : Rows<game::WithDrawVideoTbl>()) {
        game::WithDrawVideoData video;
        video.Id = row.id;
        video.Progress = 0.73f;
        video.LeaveCount = row.number / 2;
        p.WithDrawVideoDataList.push_back(video);
    }

    p.RouletteData.TodayCount = 4;
    p.RouletteData.LastResetHour = 12;
    p.OnlineRewardData.OnlineTime = 1234.5f;
    p.OnlineRewardData.RewardedId = 5;
    p.LevelUpRewardData.RewardRecords.clear();
    p.LevelUpRewardData.RewardRecords_hc.clear();
    // Covers each level from 2 to the current one, so it depends on the levels set above: 57
    // entries for PlayerLevel 58, and 35 for Level 36 in the next list.
    for (int i = 2; i <= p.PlayerLevel; ++i) p.LevelUpRewardData.RewardRecords.push_back(i);
    for (int i = 2; i <= p.Level; ++i) p.LevelUpRewardData.RewardRecords_hc.push_back(i);
    p.SignData.SignTimeList = {"2026-01-01", "2026-01-02", "2026-01-03",
                               "2026-01-04", "2026-01-05", "2026-01-06"};
    p.SignData.OnlineRewardGet = {5, 10, 20, 30};
    p.SignData.OnlineTime = 2400;
    p.WinPhoneData.HasSignCount = 12;
    p.WinPhoneData.PlayCount = 88;
    p.WinPhoneData.PhoneChipCount1 = 7;
    p.WinPhoneData.CurrentRound = 3;
    p.WinPhoneData.DrawCountList.clear();
    for (int i = 1; i <= 12; ++i) p.WinPhoneData.DrawCountList.push_back({i, i % 4});
    p.WinPhoneTurnCount = 3;
    FillStudy<game::TechonologyData, game::TechnologyTbl>(p.TechData);
    FillStudy<game::TheStudySkillData, game::TheStudySkillTbl>(p.StudySkillData);
    FillStudy<game::ShopData, game::ShopTbl>(p.ShopData);
    p.BossRedPocketList = {5, 10, 15, 20, 25, 30, 35, 40};
    p.StudyCountList = {9, 7, 12, 4, 6, 8};
    p.RoleUpgradeList.clear();
    // Of the 72 entries the first 36, up to p.Level, hold 3 and the rest 0.
    for (int level = 1; level <= 72; ++level) p.RoleUpgradeList.push_back(level <= p.Level ? 3 : 0);
    p.ResearshList.clear();
    for (int id = 1; id <= 6; ++id) p.ResearshList.push_back({id, 10 + id});
    p.SetYuanbaoList();
}

// Level is raised to heroLevel but never lowered, so a record already past it keeps its own. The
// rate changes are made in the shared hero table, so they reach beyond this player.
void PrepareHeavyPlay(game::PlayerData& player, int heroLevel, int gameLevel) {
    player.GameLevel = gameLevel;
    player.Level = std::max(player.Level, heroLevel);
    FillGrid(player, [heroLevel](int) { return heroLevel; });
    for (auto& row : Rows<game::HeroTbl>()) {
        row.BuyFSAdRate = 0;
        row.MergeFSAdPro = 0;
        row.MergeRedPocketPro = 0;
        row.LittleRedPocketPro = 0;
        row.GetIntAdPro = 0;
    }
}

}  // namespace bench
