#pragma once
// Table lookups the battle shares between heroes and enemies.
#include "game/foundation/tables/hero_tbl.h"

namespace game {

// The hero-table row whose Level equals level. Enemy levels past the table's
// last row (very deep game levels) take the last row, below the first the first
// row; nullptr only without a hero table.
const HeroConfig* HeroRowForLevel(int level);

}  // namespace game
