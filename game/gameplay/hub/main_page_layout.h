#pragma once
// The hub's layout on the main scene: counters along the top, activity buttons
// down both sides of the battle field and along the bottom, the wandering red
// packet, the cloud, and the layer the flying red packets cross.
#include "engine/core/object.h"

namespace game {

class MainPage;

// Builds the hub under parent (inside the scene's build scope) and returns it.
MainPage* BuildMainPage(engine::GameObject* parent);

}  // namespace game
