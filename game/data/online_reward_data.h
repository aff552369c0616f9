#pragma once
// Online-time and level-up reward progress of the player record.
#include <vector>

#include "engine/io/json.h"

namespace game {

struct OnlineRewardData {
    float OnlineTime = 0;  // seconds since the last claim or the daily reset
    int RewardedId = 0;    // id of the last claimed row today; 0 = none
    ENGINE_FIELDS(OnlineTime, RewardedId)

    void UpdateTime(float dt) { OnlineTime += dt; }
    void Reward(int id) {
        OnlineTime = 0;
        RewardedId = id;
    }
    void Reset() {
        OnlineTime = 0;
        RewardedId = 0;
    }
};

struct LevelUpRewardData {
    std::vector<int> RewardRecords;     // player levels whose reward was claimed
    std::vector<int> RewardRecords_hc;  // merge levels whose reward was claimed
    ENGINE_FIELDS(RewardRecords, RewardRecords_hc)
};

}  // namespace game
