#pragma once
// The main scene for the activity panels: the hub fixture plus the record as
// the save store holds it, the floating tip, the string table and table rows.
#include <string>
#include <vector>

#include "engine/io/prefs.h"
#include "engine/sys/date_time.h"
#include "game/foundation/tables/task_tbl.h"
#include "game/foundation/localization_manager.h"
#include "game/ui/tips_view.h"
#include "tests/game/hub/hub_fixture.h"

namespace activitiestest {

class ActivitiesFixture : public hubtest::HubFixture {
protected:
    // The player record as the save store holds it now.
    static game::PlayerData Saved() {
        std::string stored = engine::PlayerPrefs::GetString(game::DataManager::PlayerKey);
        std::string json =
            game::DataManager::DecryptRecord(*game::DataManager::CreateSaveCipher(), stored);
        return engine::json::Read<game::PlayerData>(json).value_or(game::PlayerData{});
    }
    static std::string TipText() { return game::TipsView::Instance()->TipsText->text; }
    static std::string Text(const std::string& key) {
        return game::LocalizationManager::Instance()->GetString(key);
    }
    template <class T>
    static std::vector<typename T::Record>& Rows() {
        return game::TableManager::GetTable<T>()->list;
    }
    // Opens a panel and lets its delayed set-up run.
    template <class T>
    T* Open(const std::string& name, const game::UIArgs& args = {}) {
        ui()->ShowUI(name, args);
        world.RunSeconds(0.3f);
        return Current<T>();
    }
    // The first task that counts wheel spins, its count back at 0.
    static std::string RouletteTask() {
        std::string id;
        for (const auto& row : Rows<game::TaskTbl>())
            if (row.taskType == static_cast<int>(game::ETaskType::Roulette)) {
                id = row.taskId;
                break;
            }
        game::TaskItemData& task = game::DataManager::Instance()->PlayerData().TaskData.GetTask(id);
        task.Count = 0;
        task.Rewarded = false;
        return id;
    }
    // Replaces a table by rows written as JSON ("[...]").
    static void SetTable(const std::string& name, const std::string& rows) {
        game::TableManager::RefreshTbl(name, rows);
    }
    void SetLocalTime(int day, int hour, int minute = 0) {
        world.clock().SetLocal(engine::DateTime::FromParts(2026, 1, day, hour, minute, 0));
    }
    int VideoCalls() const { return host->CallCount("playVideoAd"); }
    int LastPlacement() const { return std::get<int>(host->LastArgs("playVideoAd")->at(0)); }
};

}  // namespace activitiestest
