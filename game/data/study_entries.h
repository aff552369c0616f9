#pragma once
// Shared handling of the per-offer entries that the technology, skill-study and shop
// records keep: find-or-create by id, and the daily reset of offers with a daily limit.
#include <vector>

#include "game/foundation/table_manager.h"

namespace game {

// State value of an entry whose reward was taken today (all three records use 3).
inline constexpr int kStudyStateAlreadyReward = 3;

namespace detail {

// Saves the live player record (no-op before the save store exists).
void SaveLivePlayer();

template <class Entry>
Entry& GetOrAddEntry(std::vector<Entry>& datas, int id) {
    for (Entry& e : datas)
        if (e.Id == id) return e;
    Entry entry;
    entry.Id = id;
    datas.push_back(entry);
    SaveLivePlayer();
    return datas.back();
}

// For every entry whose table row has a daily limit (WatchCount > 0): today's count
// back to 0, and a taken reward back to waiting. Entries without a row are left alone.
template <class Tbl, class Entry>
void ResetDailyEntries(std::vector<Entry>& datas) {
    auto table = TableManager::GetTable<Tbl>();
    if (!table) return;
    for (Entry& e : datas) {
        const auto* row = table->GetConfig(
            [&e](const typename Tbl::Record& r) { return r.TechID == e.Id; });
        if (!row || row->WatchCount <= 0) continue;
        e.TodayCurrentStudyCount = 0;
        if (e.StudyState == kStudyStateAlreadyReward) e.StudyState = 0;
    }
}

}  // namespace detail
}  // namespace game
