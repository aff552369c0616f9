#pragma once
// Technology studies of the player record (field TechData).
#include <cstdint>

#include "game/data/study_entries.h"
#include "game/foundation/tables/technology_tbl.h"

namespace game {

struct TechonologyItemData : StudyItemData {
    int64_t StartTime = 0;  // finish time of the running study, local date-time ticks

    template <class V>
    void Fields(V& v) {
        StudyItemData::Fields(v);
        v("StartTime", StartTime);
    }
};

struct TechonologyData : StudyRecord<TechonologyItemData, TechnologyTbl> {};

}  // namespace game
