/*
 * Holds numbered nicknames; the class adds only the name under which the table catalogue registers
 * its factory.
 */
#pragma once
// Phone lottery robot names.
#include <string>

#include "game/foundation/table_class.h"

namespace game {

struct WinPhoneRobotConfigConfig {
    int id = 0;
    std::string nickName;
    ENGINE_FIELDS(id, nickName)
};

class WinPhoneRobotConfigTbl : public TableClass<WinPhoneRobotConfigConfig> {
public:
    static constexpr std::string_view ClassName = "WinPhoneRobotConfigTbl";
};

}  // namespace game
