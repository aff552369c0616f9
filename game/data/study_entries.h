#pragma once
// The per-offer records that the technology, skill-study and shop features keep in
// the player record: an entry per offer shown, found or created by id, and the daily
// reset of offers with a daily limit.
#include <vector>

#include "engine/io/json.h"
#include "game/data/live_player.h"
#include "game/foundation/table_manager.h"

namespace game {

// State value of an entry whose reward was taken today (all three records use 3).
inline constexpr int kStudyStateAlreadyReward = 3;

// One offer's entry.
struct StudyItemData {
    int Id = 0;          // the offer's TechID
    int StudyState = 0;  // WaitStudy 0, UnderStudy 1, CanReward 2, AlreadyReward 3
    int TodayCurrentStudyCount = 0;
    double LastTotalSeconds = 0;
    ENGINE_FIELDS(Id, StudyState, TodayCurrentStudyCount, LastTotalSeconds)
};

// The record of one feature over its table Tbl (rows with TechID and WatchCount).
template <class Item, class Tbl>
struct StudyRecord {
    double ResetLastTotalDays = 0;  // kept in the record, not used
    std::vector<Item> Datas;        // one entry per offer shown, in order of creation
    ENGINE_FIELDS(ResetLastTotalDays, Datas)

    // The offer's entry; a missing one is appended and the player record saved.
    Item& GetData(int id) {
        for (Item& e : Datas)
            if (e.Id == id) return e;
        Item entry;
        entry.Id = id;
        Datas.push_back(entry);
        SaveLivePlayer();
        return Datas.back();
    }

    // For every entry whose row has a daily limit (WatchCount > 0): today's count back
    // to 0 and a taken reward back to waiting. Entries without a row are left alone.
    void newDay() {
        auto table = TableManager::GetTable<Tbl>();
        if (!table) return;
        for (Item& e : Datas) {
            const auto* row =
                table->GetConfig([&e](const typename Tbl::Record& r) { return r.TechID == e.Id; });
            if (!row || row->WatchCount <= 0) continue;
            e.TodayCurrentStudyCount = 0;
            if (e.StudyState == kStudyStateAlreadyReward) e.StudyState = 0;
        }
    }
};

}  // namespace game
