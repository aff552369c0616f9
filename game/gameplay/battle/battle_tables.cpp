/*
 * Derives enemy health from the hero table: an enemy's strength is scaled by the attack of the
 * hero row for its level, and a level's total sums this over its groups.
 */
#include "game/gameplay/battle/battle_tables.h"

#include "game/foundation/table_manager.h"
#include "game/gameplay/battle/battle_manager.h"

namespace game {

const HeroConfig* HeroRowForLevel(int level) {
    auto table = TableManager::GetTable<HeroTbl>();
    if (!table || table->list.empty()) return nullptr;
    const HeroConfig* first = &table->list.front();
    const HeroConfig* last = &table->list.front();
    // Rows need no order, as the scan tracks the lowest and highest Level itself. With rows 1, 2
    // and 4, level 9 gives row 4, and so does the gap at 3.
    for (const HeroConfig& row : table->list) {
        if (row.Level == level) return &row;
        if (row.Level < first->Level) first = &row;
        if (row.Level > last->Level) last = &row;
    }
    return level < first->Level ? first : last;
}

int64_t EnemyHealth(const EnemyConfig& enemy, int level) {
    const HeroConfig* hero = HeroRowForLevel(level);
    float attack = hero ? static_cast<float>(hero->Attack) : 0.f;
    // The fraction is dropped: base 10, attack 5 and ratio 1.25 make 62.5, stored as 62.
    return static_cast<int64_t>(enemy.baseHealth * attack * static_cast<float>(enemy.healthRadio));
}

double LevelEnemyHealth(int level) {
    std::vector<LevelConfig> groups = BattleManager::LevelGroups(level);
    // Level 1 only probes for a usable hero table, since the lookup gives null solely when there
    // are no rows.
    if (groups.empty() || !HeroRowForLevel(1)) return -1;
    double total = 0;
    for (const LevelConfig& group : groups) {
        auto enemy = TableManager::GetConfig<EnemyTbl>(
            [&group](const EnemyConfig& c) { return c.type == group.type; });
        if (!enemy) return -1;
        total += static_cast<double>(group.num) * static_cast<double>(EnemyHealth(*enemy, group.level));
    }
    return total;
}

}  // namespace game
