/*
 * Turns the player's bought levels into the bonus fractions that combat and the panels use. A
 * line's bonus starts as research plus skill study; HeroLine then either caps it, for the two
 * enemy lines, or adds the bonus of the role that the hero's level maps to. Nothing is cached or
 * changed here, so each call reflects the player record and tables as they are. Missing tables or
 * level entries fall back to neutral values instead of failing.
 */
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
    // A tenth of the research line's step: a skill level costs a little cash
    // and there is no top level, so it must not outgrow the researched lines.
    auto table = TableManager::GetTable<ResearchValueTbl>();
    // A table value of 5 gives 0.005, so each level adds 0.5%.
    return table ? table->GetValueByID(id) / 1000.0f : 0.f;
}

// Levels start at 1, which adds nothing, and a missing list entry counts as level 1. With a
// per-level gain of 0.005, level 4 gives 3 x 0.005 = 0.015.
float SkillStudy(const PlayerData& player, int id) {
    // Ids are 1-based, so this must come before the subtraction below: id 0 would wrap to a huge
    // unsigned index.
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
    // Adding rows before the second remainder keeps the result in 0..rows-1, since C++ remainders
    // can be negative. With four rows, level 6 gives row 1, and level 0 gives -1, then 3.
    return ((heroLevel - 1) % rows + rows) % rows;
}

std::vector<int> HeroesOfRole(int role, int count) {
    auto table = TableManager::GetTable<HeroUpgradeTbl>();
    std::vector<int> levels;
    if (!table || table->list.empty() || role < 0) return levels;
    int rows = static_cast<int>(table->list.size());
    // The inverse of RoleOfHero: with four rows, role 1 and count 3 give levels 2, 6 and 10.
    for (int i = 0; i < count; ++i) levels.push_back(role + 1 + i * rows);
    return levels;
}

RoleBonus RoleOfHeroBonus(const PlayerData& player, int heroLevel) {
    int role = RoleOfHero(heroLevel);
    if (role < 0) return {};
    // A role of 0 or more proves that the table exists and has rows, so it is used without another
    // check.
    const HeroUpgradeConfig& row = TableManager::GetTable<HeroUpgradeTbl>()->list[static_cast<size_t>(role)];
    auto index = static_cast<size_t>(role);
    // A role without a stored level counts as level 0, which still gives each attribute's base
    // value.
    int level = index < player.RoleUpgradeList.size() ? player.RoleUpgradeList[index] : 0;
    return RoleBonus{RoleAttribute(row, 0, level), RoleAttribute(row, 1, level), RoleAttribute(row, 2, level),
                     RoleAttribute(row, 3, level)};
}

float HeroLine(const PlayerData& player, int id, int heroLevel) {
    float line = LineBonus(player, id);
    switch (id) {
        case EnemySlow:
        case EnemyHealthCut:
            // Research of 0.85 plus skill study of 0.10 is cut to 0.9, leaving enemies a tenth of
            // their speed or health. The lower bound stops a negative sum from strengthening them.
            return std::clamp(line, 0.f, MaxCut);
        default:
            break;
    }
    // Level 0 asks for the line without any role bonus, as Describe does to list the two
    // separately.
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

std::string Describe(const PlayerData& player) {
    static constexpr const char* kLines[] = {"attack",       "critical chance", "critical damage",
                                             "attack speed", "enemy slow-down", "enemy health cut"};
    std::string out;
    auto add = [&out](const std::string& part) { out += (out.empty() ? "" : ", ") + part; };
    // The names in kLines must stay in the order of the Line enum, because id - 1 is the index.
    for (int id = Attack; id <= EnemyHealthCut; ++id)
        if (float v = HeroLine(player, id, 0); v > 0) add(std::string(kLines[id - 1]) + " +" + PercentText(v));
    auto table = TableManager::GetTable<HeroUpgradeTbl>();
    if (!table) return out;
    size_t rows = table->list.size();
    for (size_t role = 0; role < rows && role < player.RoleUpgradeList.size(); ++role) {
        if (player.RoleUpgradeList[role] <= 0) continue;
        // Hero level role + 1 is the first hero of this row, so RoleOfHero maps it straight back
        // to the same row.
        RoleBonus b = RoleOfHeroBonus(player, static_cast<int>(role) + 1);
        add("role " + std::to_string(role + 1) + " (heroes " + std::to_string(role + 1) + ", " +
            std::to_string(role + 1 + rows) + ", ...): attack +" + PercentText(b.attack) + ", attack speed +" +
            PercentText(b.attackSpeed) + ", critical chance +" + PercentText(b.criticalChance) +
            ", critical damage +" + PercentText(b.criticalDamage));
    }
    return out;
}

std::string PercentText(float fraction) {
    // Through double and rounded to two decimals: 0.078f reads "7.8", not "7.799999".
    return engine::NumberText(static_cast<double>(fraction) * 100.0, "0.##") + "%";
}

}  // namespace game::upgrade_effects
