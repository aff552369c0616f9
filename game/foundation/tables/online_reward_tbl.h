#pragma once
// The daily chain of online-time rewards; rows are numbered 1, 2, 3 ... in table order.
#include "game/foundation/table_class.h"

namespace game {

struct OnlineRewardConfig {
    int id = 0;
    int seconds = 0;
    int rewardType = 0;
    int rewardCount = 0;
    ENGINE_FIELDS(id, seconds, rewardType, rewardCount)
};

class OnlineRewardTbl : public TableClass<OnlineRewardConfig> {
public:
    static constexpr std::string_view ClassName = "OnlineRewardTbl";
    static constexpr int RewardType_Money = 1;

    // The row after the claimed row rewardedId (the first row for 0), or nullptr
    // when the chain is finished.
    const OnlineRewardConfig* NextReward(int rewardedId) const {
        if (rewardedId == 0) return list.empty() ? nullptr : &list.front();
        const OnlineRewardConfig* claimed = TableClass::GetConfig(
            [rewardedId](const OnlineRewardConfig& c) { return c.id == rewardedId; });
        if (!claimed || claimed->id < 0 || claimed->id >= static_cast<int>(list.size()))
            return nullptr;
        return &list[static_cast<size_t>(claimed->id)];
    }
};

}  // namespace game
