/*
 * Turns a hero table row, found by level or by scanning for a picture name, into the name and
 * sprites a panel draws, giving a default look with level 0 when no row matches.
 */
#include "game/ui/hero_look.h"

#include "game/foundation/atlas_manager.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/hero_tbl.h"

namespace game {
namespace {

HeroLook LookOf(const HeroConfig& row) {
    HeroLook look;
    look.level = row.Level;
    look.name = row.Name;
    // Without an atlas the level and name are still filled; both pictures stay null.
    if (auto* atlas = AtlasManager::Instance()) look.sprite = atlas->GetRoleSprite(row.ImageName);
    look.portrait = HeroLook::Portrait(row.ImageName);
    return look;
}

}  // namespace

HeroLook HeroLook::OfLevel(int level) {
    auto row = TableManager::GetConfig<HeroTbl>(level);
    return row ? LookOf(*row) : HeroLook{};
}

HeroLook HeroLook::OfImage(const std::string& imageName) {
    // The first row in table order wins when several share a picture name.
    if (auto table = TableManager::GetTable<HeroTbl>())
        for (const HeroConfig& row : table->list)
            if (row.ImageName == imageName) return LookOf(row);
    return {};
}

const Sprite* HeroLook::Portrait(const std::string& imageName) {
    auto* atlas = AtlasManager::Instance();
    if (!atlas || imageName.empty()) return nullptr;
    const Sprite* big = atlas->GetRoleSprite(imageName + "_3");
    return big ? big : atlas->GetRoleSprite(imageName);
}

}  // namespace game
