/*
 * Holds the goal rows and finds them by their field values. Both lookups pass a test on the row to
 * the base table: one matches day and type together for a single goal, the other matches the day
 * alone and so gathers that day's goals of different types.
 */
#pragma once
// Seven-day goals: one row per day and goal type.
#include <string>
#include <vector>

#include "game/foundation/table_class.h"

namespace game {

struct SevenGoalConfig {
    int day = 0;
    int type = 0;
    std::string desc;
    std::string icon;
    int maxProgress = 0;
    int score = 0;
    int rewardtype = 0;
    std::string rewardName;
    int money = 0;
    ENGINE_FIELDS(day, type, desc, icon, maxProgress, score, rewardtype, rewardName, money)
};

class SevenGoalTbl : public TableClass<SevenGoalConfig> {
public:
    static constexpr std::string_view ClassName = "SevenGoalTbl";

    const SevenGoalConfig* GetSevenGoalItemByDayType(int day, int type) const {
        return GetConfig([=](const SevenGoalConfig& c) { return c.day == day && c.type == type; });
    }
    std::vector<const SevenGoalConfig*> GetSevenGoalItemByDay(int day) const {
        return GetConfigAll([day](const SevenGoalConfig& c) { return c.day == day; });
    }
};

}  // namespace game
