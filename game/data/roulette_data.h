#pragma once
// Prize wheel state of the player record: spins used in the current period.
// The periods begin at the hours of Hours (00:00, 12:00 and 18:00 local time).
#include <string>
#include <vector>

#include "engine/io/json.h"

namespace game {

struct RouletteData {
    int TodayCount = 0;     // spins used in the current period
    int LastResetHour = 0;  // start hour (0, 12 or 18) of that period
    std::string LastResetTime;  // "yyyy-MM-dd HH:mm:ss" start of that period, day included
    ENGINE_FIELDS(TodayCount, LastResetHour, LastResetTime)

    // Not saved: period start hours and the spin ordinals that need a video.
    std::vector<int> Hours{0, 12, 18};
    std::vector<int> AdCountList;

    // Starts in the period of the current local hour.
    RouletteData();
    // The last entry of Hours that is at most hour.
    int PeriodStart(int hour) const;

    // Spins left in this period (setting "RouletteCount" minus the spins used);
    // 0 or less means none. Starts a new period first when the clock moved on.
    int LeaveCount();
    // Whether the next spin of the period needs a rewarded video (its ordinal is
    // in the setting "RouletteAdCountList", read once).
    bool IsAdRoulette();
    // A new period when the game's time has moved into a later one: the count
    // starts again and the record is saved.
    void CheckReset();
};

}  // namespace game
