#pragma once
// The main scene: the panel manager with every panel, the floating tip and the
// input mask. The grid, the battle field and the hub join it with their issues.
namespace game {

// Builds the main scene's objects (called inside the scene load).
void BuildMainScene();

}  // namespace game
