#pragma once
// Seven-day withdrawal prizes unlocked by the overall score.
#include "game/foundation/table_class.h"

namespace game {

struct SevenGoalWithDrawItemConfig {
    int id = 0;
    int maxProgress = 0;
    float amount = 0;        // yuan, shown
    float actualAmount = 0;  // yuan, paid out
    ENGINE_FIELDS(id, maxProgress, amount, actualAmount)
};

class SevenGoalWithDrawItemTbl : public TableClass<SevenGoalWithDrawItemConfig> {
public:
    static constexpr std::string_view ClassName = "SevenGoalWithDrawItemTbl";

    const SevenGoalWithDrawItemConfig* GetWithDrawItem(int id) const {
        return GetConfig([id](const SevenGoalWithDrawItemConfig& c) { return c.id == id; });
    }
};

}  // namespace game
