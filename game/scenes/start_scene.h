#pragma once
// The start scene: the persistent services and the boot page.
namespace game {

void RegisterStartScene();

}  // namespace game
