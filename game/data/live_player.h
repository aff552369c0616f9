#pragma once
// The player record held by the save store, for record operations that must read or
// save it (the records themselves are plain data and do not know the store).
namespace game {

struct PlayerData;

// The live player record; nullptr while no save store exists.
PlayerData* LivePlayer();
// Saves the live player record; nothing while no save store exists.
void SaveLivePlayer();

}  // namespace game
