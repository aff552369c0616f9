/*
 * Resolves one hit between two combatants: the defender's Hit rolls the attacker's critical
 * chance, works out the damage from the attacker's attack and bonuses, and takes it off its own
 * health. Bonuses are read from the live player at each hit, so a purchase counts from the next
 * hit on.
 */
#include "game/gameplay/battle/combat.h"

#include <cmath>

#include "engine/sys/random.h"
#include "game/data/data_manager.h"
#include "game/data/upgrade_effects.h"

namespace game {

void Combat::Init(const UnitConfig& unit) {
    Recover(unit);
    _hitInfo = HitInfo{};
}

void Combat::Recover(const UnitConfig& unit) {
    _attack = unit.Attack;
    _maxHealth = unit.Health;
    _health = unit.Health;
    _critical = unit.Critical;
}

float Combat::GetLife() const {
    // A combatant without health (the heroes) reads as empty rather than NaN.
    if (_maxHealth <= 0) return 0.f;
    return static_cast<float>(_health) / static_cast<float>(_maxHealth);
}

float Combat::Bonus(int line) const {
    DataManager* data = DataManager::Instance();
    return data ? upgrade_effects::HeroLine(data->PlayerData(), line, _heroLevel) : 0.f;
}

float Combat::CriticalChance(int critical, float researchBonus) {
    return static_cast<float>(critical) + researchBonus * 100.f;
}

// The roll starts at 1, so a chance of 0 never succeeds.
bool Combat::CheckCritical() const {
    int roll = engine::Random::Range(1, 101);
    return static_cast<float>(roll) <=
           CriticalChance(_critical, Bonus(upgrade_effects::CriticalChance));
}

// Attack 3 with bonus 0.5 gives 4.5, rounded to 4; a critical with bonus 0.3 makes that 9.2,
// raised to 10. The result is at least 1.
int64_t Combat::Damage(int64_t attack, bool critical, float attackBonus, float criticalBonus) {
    // The base rounds to the nearest integer with ties to the even neighbour.
    float scaled = static_cast<float>(attack) * (1.f + attackBonus);
    auto base = static_cast<int64_t>(std::nearbyint(static_cast<double>(scaled)));
    float multiplier = critical ? 2.f + criticalBonus : 1.f;
    float product = multiplier * static_cast<float>(base);
    auto damage = static_cast<int64_t>(std::ceil(static_cast<double>(product)));
    return damage < 1 ? 1 : damage;
}

HitInfo Combat::Hit(const Combat& attacker) {
    bool critical = attacker.CheckCritical();
    int64_t damage = Damage(attacker._attack, critical, attacker.Bonus(upgrade_effects::Attack),
                            attacker.Bonus(upgrade_effects::CriticalDamage));
    // Health is not clamped at zero; IsDead accepts negative values.
    _health -= damage;
    _hitInfo.Damage = static_cast<float>(damage);
    _hitInfo.IsCritical = critical;
    return _hitInfo;
}

}  // namespace game
