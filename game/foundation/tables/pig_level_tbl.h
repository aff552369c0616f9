#pragma once
// Dividend tree levels; row i describes level i + 1.
#include <string>

#include "game/foundation/table_class.h"

namespace game {

struct PigLevelConfig {
    int level = 0;
    int needAdCoin = 0;
    int costAdCoin = 0;
    std::string pigIcon;
    int money = 0;
    ENGINE_FIELDS(level, needAdCoin, costAdCoin, pigIcon, money)
};

class PigLevelTbl : public TableClass<PigLevelConfig> {
public:
    static constexpr std::string_view ClassName = "PigLevelTbl";
};

}  // namespace game
