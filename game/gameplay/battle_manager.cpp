/*
 * Gives the four battle field calls empty bodies, so they have no effect.
 */
#include "game/gameplay/battle_manager.h"

namespace game {

void BattleManager::GenerateHero(int, int) {}
void BattleManager::HideHero(int) {}
void BattleManager::LevelUpHero(int) {}
void BattleManager::GenerateBigHero(int, bool) {}

}  // namespace game
