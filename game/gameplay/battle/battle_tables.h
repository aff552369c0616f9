#pragma once
// Table lookups the battle shares between heroes and enemies.
#include <cstdint>

#include "game/foundation/tables/enemy_tbl.h"
#include "game/foundation/tables/hero_tbl.h"

namespace game {

// The hero-table row whose Level equals level. Enemy levels past the table's
// last row (very deep game levels) take the last row, below the first the first
// row; nullptr only without a hero table.
const HeroConfig* HeroRowForLevel(int level);

// The health one enemy of that row spawns with at enemy level `level` (0 without
// a hero table).
int64_t EnemyHealth(const EnemyConfig& enemy, int level);

// The total health of the enemies game level `level` spawns; -1 when the level
// has no rows or a row names an enemy kind no table has, or without a hero table.
double LevelEnemyHealth(int level);

}  // namespace game
