#pragma once
// Enemy groups per game level: several rows share one level id.
#include "game/foundation/table_class.h"

namespace game {

struct LevelConfig {
    int id = 0;
    int wave = 0;
    int type = 0;  // enemy type, a row of the enemy table
    int num = 0;
    int level = 0;  // hero-table level that scales the enemy
    float redPocektPro = 0;
    ENGINE_FIELDS(id, wave, type, num, level, redPocektPro)
};

class LevelTbl : public TableClass<LevelConfig> {
public:
    static constexpr std::string_view ClassName = "LevelTbl";
};

}  // namespace game
