#pragma once
// Online-time steps of the sign-in page (minutes played today).
#include <string>

#include "game/foundation/table_class.h"

namespace game {

struct SignOnlineRewardConfig {
    int min = 0;
    int rewardType = 0;
    int rewardCount = 0;
    std::string rewardIcon;
    ENGINE_FIELDS(min, rewardType, rewardCount, rewardIcon)
};

class SignOnlineRewardTbl : public TableClass<SignOnlineRewardConfig> {
public:
    static constexpr std::string_view ClassName = "SignOnlineRewardTbl";
    static constexpr int RewardType_Money = 1;
    static constexpr int RewardType_Energy = 2;
    static constexpr int RewardType_Box = 3;
    static constexpr int RewardType_AuditMoney = 4;
};

}  // namespace game
