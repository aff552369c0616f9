#pragma once
// Per-level gains of the six research lines (row 0 only).
#include "game/foundation/table_class.h"

namespace game {

struct ResearchValueConfig {
    float AtkUp = 0;
    float CritProb = 0;
    float CritDmg = 0;
    float AtkSpeed = 0;
    float MoveDown = 0;
    float HPDown = 0;
    ENGINE_FIELDS(AtkUp, CritProb, CritDmg, AtkSpeed, MoveDown, HPDown)
};

class ResearchValueTbl : public TableClass<ResearchValueConfig> {
public:
    static constexpr std::string_view ClassName = "ResearchValueTbl";

    // Row 0's gain of line id (1..6); 0 for another id or an empty table.
    float GetValueByID(int id) const;
};

}  // namespace game
