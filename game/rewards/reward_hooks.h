#pragma once
// What the reward and cash popups ask of the hub and the merge grid above them.
// The hub and the grid install these handlers; until then a call does nothing
// (the bag count then has no answer).
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "game/rewards/reward_types.h"

namespace game {

struct RewardHooks {
    // A reward notice of that type and amount was closed: the hub shows the
    // prize arriving, its picture (sprite, at the world point from) flying to
    // the counter it went to.
    static inline std::function<void(ERewardType type, int num, glm::vec3 from,
                                     const std::string& sprite)>
        RewardClosed;
    // The red packet bags on the merge grid; no answer while the grid has no cells.
    static inline std::function<std::optional<int>()> GridBagCount;
};

}  // namespace game
