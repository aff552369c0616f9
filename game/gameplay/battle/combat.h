#pragma once
// Combat values of every hero and enemy: attack, health, critical chance, and
// the hit that one combatant deals another with the research bonuses applied.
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
    // Research lines read at every hit.
    static constexpr int AttackBonusId = 1;
    static constexpr int CriticalChanceBonusId = 2;
    static constexpr int CriticalDamageBonusId = 3;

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
    // Rolls this attacker's critical chance (plus the research bonus).
    bool CheckCritical() const;
    // Chance of a critical hit in percent: the combatant's own percent plus the
    // critical-chance research, which is a fraction (0.05 for 5%).
    static float CriticalChance(int critical, float researchBonus);

    int64_t Attack() const { return _attack; }
    int64_t Health() const { return _health; }
    int64_t MaxHealth() const { return _maxHealth; }
    int Critical() const { return _critical; }
    const HitInfo& LastHit() const { return _hitInfo; }

    // The research bonus of a line for the live player (0 without one).
    static float ResearchBonus(int id);
    // Damage of one hit before any health changes (the hit formula).
    static int64_t Damage(int64_t attack, bool critical, float attackBonus, float criticalBonus);

private:
    int64_t _attack = 0;
    int64_t _maxHealth = 0;
    int _critical = 0;
    int64_t _health = 0;
    HitInfo _hitInfo;
};

}  // namespace game
