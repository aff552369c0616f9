#pragma once
// Skill studies, looked up by TechID written in decimal.
#include <string>

#include "game/foundation/table_class.h"

namespace game {

struct TheStudySkillConfig {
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

class TheStudySkillTbl : public TableClass<TheStudySkillConfig> {
public:
    static constexpr std::string_view ClassName = "TheStudySkillTbl";

protected:
    const TheStudySkillConfig* GetConfigByKey(const std::string& id) const override {
        return TableClass::GetConfig(
            [&id](const TheStudySkillConfig& c) { return std::to_string(c.TechID) == id; });
    }
};

}  // namespace game
