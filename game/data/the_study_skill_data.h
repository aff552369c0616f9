#pragma once
// Skill studies of the player record (field StudySkillData).
#include <vector>

#include "engine/io/json.h"

namespace game {

struct TheStudySkillItemData {
    int Id = 0;          // the skill's TechID
    int StudyState = 0;  // WaitStudy 0, UnderStudy 1, CanReward 2, AlreadyReward 3
    int TodayCurrentStudyCount = 0;
    double LastTotalSeconds = 0;
    ENGINE_FIELDS(Id, StudyState, TodayCurrentStudyCount, LastTotalSeconds)
};

struct TheStudySkillData {
    double ResetLastTotalDays = 0;
    std::vector<TheStudySkillItemData> Datas;
    ENGINE_FIELDS(ResetLastTotalDays, Datas)

    TheStudySkillItemData& GetData(int id);
    void newDay();
};

}  // namespace game
