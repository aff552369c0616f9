#pragma once
// The battle field's manager. For now only the calls the merge grid makes; the
// battle itself (levels, spawning, heroes, enemies, projectiles) fills this in.
#include "game/foundation/singleton_behaviour.h"

namespace game {

class BattleManager : public SingletonBehaviour<BattleManager> {
public:
    // The hero of a grid cell appears (or changes level) on the battle field.
    void GenerateHero(int index, int level);
    void HideHero(int index);
    void LevelUpHero(int index);
    // The big hero shows the player's highest hero level.
    void GenerateBigHero(int level, bool isGuide = false);
};

}  // namespace game
