#pragma once
// Daily sign-in rewards, days 1..7 in table order.
#include <string>

#include "game/foundation/table_class.h"

namespace game {

struct SignConfig {
    int day = 0;
    int rewardType = 0;
    int rewardCount = 0;
    std::string rewardIcon;
    ENGINE_FIELDS(day, rewardType, rewardCount, rewardIcon)
};

class SignTbl : public TableClass<SignConfig> {
public:
    static constexpr std::string_view ClassName = "SignTbl";
    static constexpr int RewardType_Money = 1;
    static constexpr int RewardType_Energy = 2;
    static constexpr int RewardType_Box = 3;
    static constexpr int RewardType_AuditMoney = 4;
};

}  // namespace game
