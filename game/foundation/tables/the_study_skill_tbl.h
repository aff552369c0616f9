/*
 * Holds the skill study rows and leaves the search to TechIdTable, which compares each row's
 * number as text with the key asked for.
 */
#pragma once
// Skill studies, looked up by TechID written in decimal.
#include <string>

#include "game/foundation/tables/tech_id_table.h"

namespace game {

struct TheStudySkillConfig {
    // TechIdTable reads this member by name, so renaming it breaks the lookup's compilation.
    int TechID = 0;
    std::string Desc;
    std::string IconName;
    int PerNeedTime = 0;  // seconds
    int AwardType = 0;
    float AwardCount = 0;
    int LookAdvertising = 0;
    int WatchCount = 0;
    std::string ResourcesPicture;
    ENGINE_FIELDS(TechID, Desc, IconName, PerNeedTime, AwardType, AwardCount, LookAdvertising,
                  WatchCount, ResourcesPicture)
};

class TheStudySkillTbl : public TechIdTable<TheStudySkillConfig> {
public:
    static constexpr std::string_view ClassName = "TheStudySkillTbl";
};

}  // namespace game
