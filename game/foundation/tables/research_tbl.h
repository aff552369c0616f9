#pragma once
// Gold costs of the six research lines, one row per level bought.
#include "game/foundation/table_class.h"

namespace game {

struct ResearchConfig {
    int Level = 0;
    int AtkUpConsume = 0;
    int CritProbConsime = 0;
    int CritDmgConsume = 0;
    int AtkSpeedConsume = 0;
    int MoveDown = 0;
    int HPDown = 0;
    ENGINE_FIELDS(Level, AtkUpConsume, CritProbConsime, CritDmgConsume, AtkSpeedConsume, MoveDown,
                  HPDown)
};

class ResearchTbl : public TableClass<ResearchConfig> {
public:
    static constexpr std::string_view ClassName = "ResearchTbl";

    int MaxLevel() const { return static_cast<int>(list.size()); }
    // The cost column of line id (1..6) in the row of that level; 0 when either is unknown.
    int GetConsumeByLVID(int level, int id) const;
};

}  // namespace game
