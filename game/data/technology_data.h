#pragma once
// Technology studies of the player record (field TechData).
#include <algorithm>
#include <cstdint>

#include "engine/sys/date_time.h"

#include "game/data/study_entries.h"
#include "game/foundation/tables/technology_tbl.h"

namespace game {

struct TechonologyItemData : StudyItemData {
    int64_t StartTime = 0;  // finish time of the running study, local date-time ticks
    // The collect video of a reward behind one was watched: the reward stays
    // claimable without another video until it is claimed.
    bool CollectVideoWatched = false;

    // Seconds left at nowTicks of a study that takes needSeconds: never more
    // than the whole study (a finish time set under a clock set wrongly ahead
    // is brought back to that), never less than 0.
    int64_t SecondsLeft(int64_t nowTicks, int needSeconds) {
        const int64_t latest = nowTicks + static_cast<int64_t>(needSeconds) * engine::TimeSpan::TicksPerSecond;
        if (StartTime > latest) StartTime = latest;
        return std::max<int64_t>(0, (StartTime - nowTicks) / engine::TimeSpan::TicksPerSecond);
    }

    template <class V>
    void Fields(V& v) {
        StudyItemData::Fields(v);
        v("StartTime", StartTime);
        v("CollectVideoWatched", CollectVideoWatched);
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
