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

struct TechonologyData : StudyRecord<TechonologyItemData, TechnologyTbl> {
    // Some study waits to be collected: marked so, or running past its finish time.
    bool HasFinishedStudy(int64_t nowTicks) const {
        for (const TechonologyItemData& e : Datas)
            if (e.StudyState == 2 || (e.StudyState == 1 && e.StartTime <= nowTicks)) return true;
        return false;
    }
};

}  // namespace game
