#include "game/data/upgrade_effects.h"

#include <algorithm>

#include "engine/sys/format.h"
#include "game/data/player_data.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/hero_upgrade_tbl.h"
#include "game/foundation/tables/research_value_tbl.h"

namespace game::upgrade_effects {

float Research(const PlayerData& player, int id) { return player.GetResearshInfoByID(id); }

float SkillStudyPerLevel(int id) {
    auto table = TableManager::GetTable<ResearchValueTbl>();
    return table ? table->GetValueByID(id) / 100.0f : 0.f;
}

float SkillStudy(const PlayerData& player, int id) {
    if (id < 1 || id > 6) return 0;
    auto index = static_cast<size_t>(id - 1);
    int level = index < player.StudyCountList.size() ? player.StudyCountList[index] : 1;
    if (level <= 1) return 0;
    return static_cast<float>(level - 1) * SkillStudyPerLevel(id);
}

float LineBonus(const PlayerData& player, int id) { return Research(player, id) + SkillStudy(player, id); }

float RoleAttribute(const HeroUpgradeConfig& role, int attribute, int level) {
    const auto& attrs = role.Attrs();
    if (attribute < 0 || attribute >= static_cast<int>(attrs.size())) return 0;
    const Attr& a = attrs[static_cast<size_t>(attribute)];
    return a.value + a.add * static_cast<float>(level);
}

int RoleOfHero(int heroLevel) {
    auto table = TableManager::GetTable<HeroUpgradeTbl>();
    if (!table || table->list.empty()) return -1;
    int rows = static_cast<int>(table->list.size());
    return ((heroLevel - 1) % rows + rows) % rows;
}

RoleBonus RoleOfHeroBonus(const PlayerData& player, int heroLevel) {
    int role = RoleOfHero(heroLevel);
    if (role < 0) return {};
    const HeroUpgradeConfig& row = TableManager::GetTable<HeroUpgradeTbl>()->list[static_cast<size_t>(role)];
    auto index = static_cast<size_t>(role);
    int level = index < player.RoleUpgradeList.size() ? player.RoleUpgradeList[index] : 0;
    return RoleBonus{RoleAttribute(row, 0, level), RoleAttribute(row, 1, level), RoleAttribute(row, 2, level),
                     RoleAttribute(row, 3, level)};
}

float HeroLine(const PlayerData& player, int id, int heroLevel) {
    float line = LineBonus(player, id);
    switch (id) {
        case EnemySlow:
        case EnemyHealthCut:
            return std::clamp(line, 0.f, MaxCut);
        default:
            break;
    }
    if (heroLevel <= 0) return line;
    RoleBonus role = RoleOfHeroBonus(player, heroLevel);
    switch (id) {
        case Attack:
            return line + role.attack;
        case CriticalChance:
            return line + role.criticalChance;
        case CriticalDamage:
            return line + role.criticalDamage;
        case AttackSpeed:
            return line + role.attackSpeed;
        default:
            return line;
    }
}

float EnemySpeedFactor(const PlayerData& player) { return 1.f - HeroLine(player, EnemySlow, 0); }

float EnemyHealthFactor(const PlayerData& player) { return 1.f - HeroLine(player, EnemyHealthCut, 0); }

std::string PercentText(float fraction) {
    // Through double and rounded to two decimals: 0.078f reads "7.8", not "7.799999".
    return engine::NumberText(static_cast<double>(fraction) * 100.0, "0.##") + "%";
}

}  // namespace game::upgrade_effects
