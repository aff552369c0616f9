#pragma once
// Prize wheel state of the player record: spins used in the current period.
#include <vector>

#include "engine/io/json.h"

namespace game {

struct RouletteData {
    int TodayCount = 0;     // spins used in the current period
    int LastResetHour = 0;  // start hour (0, 12 or 18) of that period
    ENGINE_FIELDS(TodayCount, LastResetHour)

    // Not saved: period start hours and the spin ordinals that need a video.
    std::vector<int> Hours{0, 12, 18};
    std::vector<int> AdCountList;

    // Starts in the period of the current local hour.
    RouletteData();
    // The last entry of Hours that is at most hour.
    int PeriodStart(int hour) const;
};

}  // namespace game
