#pragma once
// Skill studies of the player record (field StudySkillData).
#include "game/data/study_entries.h"
#include "game/foundation/tables/the_study_skill_tbl.h"

namespace game {

struct TheStudySkillItemData : StudyItemData {};

struct TheStudySkillData : StudyRecord<TheStudySkillItemData, TheStudySkillTbl> {};

}  // namespace game
