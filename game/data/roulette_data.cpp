/*
 * Divides the local day into wheel periods and counts spins within the current one. LeaveCount
 * moves to a new period first, while IsAdRoulette takes the count as it stands.
 */
#include "game/data/roulette_data.h"

#include <algorithm>

#include "engine/sys/clock.h"
#include "game/data/data_manager.h"
#include "game/foundation/config.h"
#include "game/foundation/utils.h"

namespace game {

RouletteData::RouletteData() {
    LastResetHour = PeriodStart(engine::Clock::Now().Hour());
}

int RouletteData::PeriodStart(int hour) const {
    int start = 0;
    // Relies on Hours ascending: hour 13 passes 0 and 12 but not 18, giving 12.
    for (int h : Hours)
        if (h <= hour) start = h;
    return start;
}

void RouletteData::CheckReset() {
    int start = PeriodStart(engine::Clock::Now().Hour());
    if (start == LastResetHour) return;
    TodayCount = 0;
    LastResetHour = start;
    if (auto* data = DataManager::Instance()) data->SavePlayerData();
}

int RouletteData::LeaveCount() {
    CheckReset();
    return Config::Get<int>("RouletteCount", 5) - TodayCount;
}

bool RouletteData::IsAdRoulette() {
    if (AdCountList.empty())
        AdCountList = ParseIntList(Config::Get<std::string>("RouletteAdCountList", "4,7,10"));
    // TodayCount + 1 is the coming spin: after 3 spins, the default list's 4 matches.
    return std::find(AdCountList.begin(), AdCountList.end(), TodayCount + 1) != AdCountList.end();
}

}  // namespace game
