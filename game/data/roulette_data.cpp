/*
 * Keeps the count of wheel spins for the current part of the day and clears it when the clock
 * enters a later part. LeaveCount runs CheckReset before it answers, while IsAdRoulette reads
 * TodayCount as it stands, so LeaveCount belongs first.
 */
#include "game/data/roulette_data.h"

#include <algorithm>

#include "engine/sys/clock.h"
#include "game/data/data_manager.h"
#include "game/foundation/config.h"
#include "game/foundation/game_time.h"
#include "game/foundation/utils.h"

namespace game {

RouletteData::RouletteData() {
    engine::DateTime now = GameTime::Now();
    LastResetHour = PeriodStart(now.Hour());
    LastResetTime = now.Date().AddHours(LastResetHour).ToString();
}

int RouletteData::PeriodStart(int hour) const {
    int start = 0;
    // The last match wins, so Hours must ascend: hour 13 gives 12, hour 18 gives 18.
    for (int h : Hours)
        if (h <= hour) start = h;
    return start;
}

void RouletteData::CheckReset() {
    engine::DateTime now = GameTime::Now();
    int start = PeriodStart(now.Hour());
    engine::DateTime period = now.Date().AddHours(start);
    std::optional<engine::DateTime> last = engine::DateTime::Parse(LastResetTime);
    if (last && *last == period) return;
    // A period begun under a clock set wrongly ahead is this one; a record
    // from before the day was kept has only the hour to tell.
    bool samePeriod = last ? GameTime::Stamp(*last) >= period : start == LastResetHour;
    if (!samePeriod) TodayCount = 0;
    // Stored even when the count is kept, so that the next call stops at the equality test instead
    // of saving again.
    LastResetHour = start;
    LastResetTime = period.ToString();
    if (auto* data = DataManager::Instance()) data->SavePlayerData();
}

int RouletteData::LeaveCount() {
    CheckReset();
    return Config::Get<int>("RouletteCount", 5) - TodayCount;
}

bool RouletteData::IsAdRoulette() {
    if (AdCountList.empty())
        AdCountList = ParseIntList(Config::Get<std::string>("RouletteAdCountList", "4,7,10"));
    // With 3 spins used the next is the 4th, which the default list contains.
    return std::find(AdCountList.begin(), AdCountList.end(), TodayCount + 1) != AdCountList.end();
}

}  // namespace game
