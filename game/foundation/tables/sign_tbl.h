#pragma once
// Daily sign-in rewards, days 1..7 in table order.
#include <string>

#include "game/foundation/tables/tech_id_table.h"

namespace game {

struct SignConfig {
    int day = 0;
    int rewardType = 0;
    int rewardCount = 0;
    std::string rewardIcon;
    ENGINE_FIELDS(day, rewardType, rewardCount, rewardIcon)
};

class SignTbl : public TableClass<SignConfig>, public SignRewardTypes {
public:
    static constexpr std::string_view ClassName = "SignTbl";
};

}  // namespace game
