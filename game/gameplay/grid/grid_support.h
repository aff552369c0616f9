#pragma once
// Lookups the merge grid's classes share beyond the common ones of
// game/rewards/reward_support.h: hero rows and their pictures,
// and whether a panel shows.
#include <memory>

#include "engine/ui/widgets.h"
#include "game/foundation/tables/hero_tbl.h"

namespace game::grid {

// The hero-table row of that level (a miss is logged), and the row of the
// player's highest hero level (nullptr without a player record).
std::shared_ptr<const HeroConfig> HeroRow(int level);
std::shared_ptr<const HeroConfig> PlayerHeroRow();
// Puts the role picture of that hero level on the image (none for a miss).
void SetHeroSprite(engine::Image* image, int level);

// True while the panel manager has a panel open.
bool PanelShowing();

}  // namespace game::grid
