/*
 * Small lookups for the merge grid: hero rows and pictures by level, and whether a panel is
 * showing, which is false without a UI manager.
 */
#include "game/gameplay/grid/grid_support.h"

#include "game/foundation/atlas_manager.h"
#include "game/foundation/table_manager.h"
#include "game/rewards/reward_support.h"
#include "game/ui/hero_look.h"
#include "game/ui/ui_manager.h"

namespace game::grid {

std::shared_ptr<const HeroConfig> HeroRow(int level) {
    return TableManager::GetConfig<HeroTbl>(level);
}

std::shared_ptr<const HeroConfig> PlayerHeroRow() {
    PlayerData* player = rewards::Player();
    // Null without a player, so callers have to test the result before using it.
    return player ? HeroRow(player->Level) : nullptr;
}

void SetHeroSprite(engine::Image* image, int level) {
    if (!image) return;
    SetSprite(image, HeroLook::OfLevel(level).sprite);
}

bool PanelShowing() {
    auto* ui = UIManager::Instance();
    return ui && ui->ShowingUI();
}

}  // namespace game::grid
