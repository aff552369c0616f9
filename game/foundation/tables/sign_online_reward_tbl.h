#pragma once
// Online-time steps of the sign-in page (minutes played today).
#include <string>

#include "game/foundation/tables/tech_id_table.h"

namespace game {

struct SignOnlineRewardConfig {
    int min = 0;
    int rewardType = 0;
    int rewardCount = 0;
    std::string rewardIcon;
    ENGINE_FIELDS(min, rewardType, rewardCount, rewardIcon)
};

class SignOnlineRewardTbl : public TableClass<SignOnlineRewardConfig>, public SignRewardTypes {
public:
    static constexpr std::string_view ClassName = "SignOnlineRewardTbl";
};

}  // namespace game
