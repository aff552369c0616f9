// Find-or-create and daily resets of the technology, skill-study and shop records.
#include "game/data/study_entries.h"

#include "game/data/data_manager.h"
#include "game/data/shop_data.h"
#include "game/data/technology_data.h"
#include "game/data/the_study_skill_data.h"
#include "game/foundation/tables/shop_tbl.h"
#include "game/foundation/tables/technology_tbl.h"
#include "game/foundation/tables/the_study_skill_tbl.h"

namespace game {

// Fetches the DataManager on each call and saves nothing when there is none, so callers need no
// check of their own.
void detail::SaveLivePlayer() {
    if (DataManager* data = DataManager::Instance()) data->SavePlayerData();
}

// Goes through the same helper as the other two records, so one rule covers finding and adding in
// all three.
TechonologyItemData& TechonologyData::GetData(int id) { return detail::GetOrAddEntry(Datas, id); }
// The table type is spelled out because it cannot be deduced from Datas.
void TechonologyData::newDay() { detail::ResetDailyEntries<TechnologyTbl>(Datas); }

TheStudySkillItemData& TheStudySkillData::GetData(int id) {
    return detail::GetOrAddEntry(Datas, id);
}
void TheStudySkillData::newDay() { detail::ResetDailyEntries<TheStudySkillTbl>(Datas); }

ShopItemData& ShopData::GetData(int id) { return detail::GetOrAddEntry(Datas, id); }
void ShopData::newDay() { detail::ResetDailyEntries<ShopTbl>(Datas); }

}  // namespace game
