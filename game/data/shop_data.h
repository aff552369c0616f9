#pragma once
// Shop purchases of the player record (field ShopData); TodayCurrentStudyCount
// counts today's video purchases of an offer.
#include "game/data/study_entries.h"
#include "game/foundation/tables/shop_tbl.h"

namespace game {

struct ShopItemData : StudyItemData {};

struct ShopData : StudyRecord<ShopItemData, ShopTbl> {};

}  // namespace game
