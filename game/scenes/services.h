#pragma once
// The long-lived services of the game, on one persistent root object that
// survives the switch from the start scene to the main scene.
#include "engine/core/object.h"

namespace game {

// Creates the root "Services" (kept across scene loads) with every boot
// service on it, and returns it.
engine::GameObject* BuildServices();

}  // namespace game
