/*
 * Holds reward rows to be searched by predicate; neither id hook is overridden, so GetConfig with
 * a number or string throws NotImplementedError.
 */
#pragma once
// The merge-level reward ladder.
#include <string>

#include "game/foundation/table_class.h"

namespace game {

struct LevelUpRewardConfig {
    int ID = 0;
    int Level = 0;
    std::string Name;
    std::string Icon;
    int RewardType = 0;
    int LevelUpRewardCount = 0;
    ENGINE_FIELDS(ID, Level, Name, Icon, RewardType, LevelUpRewardCount)
};

class LevelUpRewardTbl : public TableClass<LevelUpRewardConfig> {
public:
    static constexpr std::string_view ClassName = "LevelUpRewardTbl";
};

}  // namespace game
