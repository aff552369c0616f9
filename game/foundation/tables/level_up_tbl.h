#pragma once
// Experience needed per player level and the level-up payout.
#include "game/foundation/table_class.h"

namespace game {

struct LevelUpConfig {
    int Level = 0;
    int LevelUpExp = 0;
    int LevelUpRewardType = 0;
    int LevelUpRewardCount = 0;
    int LevelUpAddExp = 0;
    ENGINE_FIELDS(Level, LevelUpExp, LevelUpRewardType, LevelUpRewardCount, LevelUpAddExp)
};

class LevelUpTbl : public TableClass<LevelUpConfig> {
public:
    static constexpr std::string_view ClassName = "LevelUpTbl";
};

}  // namespace game
