#pragma once
// Enemy kinds: picture, health factors, speed and boss flag.
#include <cstdint>
#include <string>

#include "game/foundation/table_class.h"

namespace game {

struct EnemyConfig {
    int type = 0;
    std::string ImageName;
    float baseHealth = 0;
    float moveSpeed = 0;
    int64_t healthRadio = 0;
    int isBoss = 0;
    ENGINE_FIELDS(type, ImageName, baseHealth, moveSpeed, healthRadio, isBoss)
};

class EnemyTbl : public TableClass<EnemyConfig> {
public:
    static constexpr std::string_view ClassName = "EnemyTbl";
};

}  // namespace game
