#pragma once
// Technology studies of the player record (field TechData).
#include <cstdint>
#include <vector>

#include "engine/io/json.h"

namespace game {

struct TechonologyItemData {
    int Id = 0;          // the study's TechID
    int StudyState = 0;  // WaitStudy 0, UnderStudy 1, CanReward 2, AlreadyReward 3
    int TodayCurrentStudyCount = 0;
    double LastTotalSeconds = 0;
    int64_t StartTime = 0;  // finish time of the running study, local date-time ticks
    ENGINE_FIELDS(Id, StudyState, TodayCurrentStudyCount, LastTotalSeconds, StartTime)
};

struct TechonologyData {
    double ResetLastTotalDays = 0;
    std::vector<TechonologyItemData> Datas;
    ENGINE_FIELDS(ResetLastTotalDays, Datas)

    // The study's entry; a missing one is appended and the player record saved.
    TechonologyItemData& GetData(int id);
    void newDay();
};

}  // namespace game
