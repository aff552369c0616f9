#pragma once
// Robot players of the dividend pool: names and photos.
#include <string>

#include "game/foundation/table_class.h"

namespace game {

struct RobotConfig {
    int id = 0;
    std::string nickName;
    std::string photo;
    ENGINE_FIELDS(id, nickName, photo)
};

class RobotTbl : public TableClass<RobotConfig> {
public:
    static constexpr std::string_view ClassName = "RobotTbl";
};

}  // namespace game
