#pragma once
// Dividend pool figures, one row per day of the dividend calendar.
#include "game/foundation/table_class.h"

namespace game {

struct BonusConfig {
    int day = 0;
    float dailyEachOneBonus = 0;
    int baseBonusPeopleCount = 0;
    int newlyAddBonusPeopleCount = 0;
    float todayAdIncome = 0;
    float totalAdIncome = 0;
    ENGINE_FIELDS(day, dailyEachOneBonus, baseBonusPeopleCount, newlyAddBonusPeopleCount,
                  todayAdIncome, totalAdIncome)
};

class BonusTbl : public TableClass<BonusConfig> {
public:
    static constexpr std::string_view ClassName = "BonusTbl";

    // Row day - 1 for 1 <= day <= the number of rows, else nullptr.
    const BonusConfig* GetBonusConfig(int day) const {
        if (day < 1 || day > static_cast<int>(list.size())) return nullptr;
        return &list[static_cast<size_t>(day - 1)];
    }
};

}  // namespace game
