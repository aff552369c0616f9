#pragma once
// Combat values of every hero and enemy: attack, health, critical chance, and
// the hit that one combatant deals another with the bought bonuses applied
// (research, skill studies and the attacker's role upgrades).
#include <cstdint>

#include "engine/core/object.h"

namespace game {

// Values a combatant starts from.
struct UnitConfig {
    int64_t Attack = 0;
    int64_t Health = 0;
    int Critical = 0;
};

// The last hit a combatant took.
struct HitInfo {
    float Damage = 0;
    bool IsCritical = false;
};

class Combat : public engine::Component {
public:
    // Recover and a fresh hit record.
    void Init(const UnitConfig& unit);
    // Attack, full health and critical chance from the unit values.
    void Recover(const UnitConfig& unit);
    float GetLife() const;
    // This combatant takes a hit from the attacker; returns the hit record.
    HitInfo Hit(const Combat& attacker);
    void SetDead() { _health = 0; }
    bool IsDead() const { return _health <= 0; }
    bool IsHurt() const { return _health < _maxHealth; }
    // Rolls this attacker's critical chance (plus the bought bonus).
    bool CheckCritical() const;
    // Chance of a critical hit in percent: the combatant's own percent plus the
    // critical-chance research, which is a fraction (0.05 for 5%).
    static float CriticalChance(int critical, float researchBonus);

    int64_t Attack() const { return _attack; }
    int64_t Health() const { return _health; }
    int64_t MaxHealth() const { return _maxHealth; }
    int Critical() const { return _critical; }
    const HitInfo& LastHit() const { return _hitInfo; }

    // The hero level whose role upgrades this combatant fights with (0 for
    // enemies and for a combatant without a role).
    void SetHeroLevel(int level) { _heroLevel = level; }
    int HeroLevel() const { return _heroLevel; }
    // The bought bonus of a line for this combatant and the live player, read
    // at every hit (0 without a player).
    float Bonus(int line) const;
    // Damage of one hit before any health changes (the hit formula).
    static int64_t Damage(int64_t attack, bool critical, float attackBonus, float criticalBonus);

private:
    int64_t _attack = 0;
    int64_t _maxHealth = 0;
    int _critical = 0;
    int64_t _health = 0;
    int _heroLevel = 0;
    HitInfo _hitInfo;
};

}  // namespace game
