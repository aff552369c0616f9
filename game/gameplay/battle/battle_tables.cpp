#include "game/gameplay/battle/battle_tables.h"

#include "game/foundation/table_manager.h"

namespace game {

const HeroConfig* HeroRowForLevel(int level) {
    auto table = TableManager::GetTable<HeroTbl>();
    if (!table || table->list.empty()) return nullptr;
    const HeroConfig* first = &table->list.front();
    const HeroConfig* last = &table->list.front();
    for (const HeroConfig& row : table->list) {
        if (row.Level == level) return &row;
        if (row.Level < first->Level) first = &row;
        if (row.Level > last->Level) last = &row;
    }
    return level < first->Level ? first : last;
}

}  // namespace game
