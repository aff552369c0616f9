#pragma once
// What every bought upgrade does in combat. Three things are sold: the six
// research lines (for gold), the six skill studies (for cash) and the role
// upgrades (for cash). The battle and the panels that sell them read the same
// numbers from here, so a panel's shown value is the value the battle uses.
//
// Every bonus is a fraction of one (0.05 reads "5%" on a panel):
// - line 1 (attack) multiplies a hit's base by 1 + bonus;
// - line 2 (critical chance) adds bonus x 100 percentage points to the chance;
// - line 3 (critical damage) adds bonus to a critical hit's multiplier (2);
// - line 4 (attack speed) divides a hero's time between shots by 1 + bonus;
// - line 5 (enemy slow-down) multiplies an enemy's speed by 1 - bonus;
// - line 6 (enemy health cut) multiplies a new enemy's health by 1 - bonus.
// Slow-down and health cut stop at MaxCut, so no enemy stands still or spawns
// without health.
//
// Skill study N raises line N: every level above the first adds a tenth of
// the line's per-level research value. Role upgrade row R stands for every hero whose
// level L has (L - 1) mod (rows) = R: the first role for heroes 1, 5, 9, ...
// (with four rows), the second for 2, 6, 10, ... Its four attributes in order
// are attack (like line 1), attack speed (line 4), critical chance (line 2) and
// critical damage (line 3), each worth value + add x upgrade level.
#include <string>
#include <vector>

namespace game {

class PlayerData;
struct HeroUpgradeConfig;

namespace upgrade_effects {

enum Line { Attack = 1, CriticalChance = 2, CriticalDamage = 3, AttackSpeed = 4, EnemySlow = 5, EnemyHealthCut = 6 };

// The most an enemy is slowed or its health cut (90%).
inline constexpr float MaxCut = 0.9f;

// What a hero of one role gets from that role's upgrades.
struct RoleBonus {
    float attack = 0;
    float attackSpeed = 0;
    float criticalChance = 0;
    float criticalDamage = 0;
};

// Research line id's bonus (0 for a line not bought or an id outside 1..6).
float Research(const PlayerData& player, int id);
// Skill study id's bonus: (its level - 1) x a tenth of the line's per-level research gain.
float SkillStudy(const PlayerData& player, int id);
// What one more level of skill study id adds.
float SkillStudyPerLevel(int id);
// Research plus skill study of a line, before any cap.
float LineBonus(const PlayerData& player, int id);
// The value a role attribute (0..3) shows and gives at an upgrade level.
float RoleAttribute(const HeroUpgradeConfig& role, int attribute, int level);
// The role-table row (0-based) that stands for a hero level; -1 without rows.
int RoleOfHero(int heroLevel);
// The first `count` hero levels a role-table row (0-based) stands for: 1, 5, 9
// for the first of four rows; empty without rows.
std::vector<int> HeroesOfRole(int role, int count);
// The role bonus of a hero level for this player (all 0 without a role table).
RoleBonus RoleOfHeroBonus(const PlayerData& player, int heroLevel);

// The combined bonus of a line for a hero of that level: lines 1-4 add the
// hero's role bonus; lines 5 and 6 are capped at MaxCut.
float HeroLine(const PlayerData& player, int id, int heroLevel);
// Multipliers the battle applies to enemies as they spawn.
float EnemySpeedFactor(const PlayerData& player);
float EnemyHealthFactor(const PlayerData& player);

// One line naming every bought effect the battle applies now, "" when none:
// "attack +5% ... role 1 (heroes 1, 5, 9, ...): attack +2%".
std::string Describe(const PlayerData& player);

// "7.8%" for 0.078: percent with up to two decimals, no float noise.
std::string PercentText(float fraction);

}  // namespace upgrade_effects
}  // namespace game
