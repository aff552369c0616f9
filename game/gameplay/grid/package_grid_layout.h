#pragma once
// The merge grid's objects on the main scene: the 4 x 3 cells under the battle
// field, the buy button, the sell target, the drag image and the hint hands.
#include "engine/core/object.h"

namespace game {

class PackageGrid;

// Builds "PackageGrid" under parent (call inside a build scope).
PackageGrid* BuildPackageGrid(engine::GameObject* parent);

}  // namespace game
