#pragma once
// Small lookups the merge grid's classes share: the live player record, hero
// rows and their pictures, texts, panels and the audit flag. Each answers
// neutrally (nullptr, the key, nothing) when its service is not there.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/sys/format.h"
#include "engine/ui/widgets.h"
#include "game/data/player_data.h"
#include "game/foundation/tables/hero_tbl.h"

namespace game::grid {

// The save store's player record, nullptr without a save store.
PlayerData* Player();
void SavePlayer();

// The hero-table row of that level (a miss is logged), and the row of the
// player's highest hero level.
std::shared_ptr<const HeroConfig> HeroRow(int level);
std::shared_ptr<const HeroConfig> PlayerHeroRow();
// Puts the role picture of that hero level on the image (none for a miss).
void SetHeroSprite(engine::Image* image, int level);

std::string Text(const std::string& key);
std::string TextFormat(const std::string& key, const std::vector<engine::FormatArg>& args);

void OpenPanel(const std::string& name, const std::vector<std::any>& args = {});
bool PanelShowing();
void ShowTip(const std::string& text);
bool InAudit();

}  // namespace game::grid
