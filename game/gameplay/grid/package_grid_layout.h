#pragma once
// The merge grid's objects on the main scene: the 4 x 3 cells under the battle
// field, the buy button, the sell target, the drag image and the hint hands.
#include <glm/vec2.hpp>

#include "engine/core/object.h"

namespace game {

class PackageGrid;
class PackageItem;

// Builds "PackageGrid" under parent (call inside a build scope).
PackageGrid* BuildPackageGrid(engine::GameObject* parent);

// Centre of cell index in the grid's space, and of the buy button.
glm::vec2 CellPosition(int index);
inline constexpr glm::vec2 kBuyButtonPosition{0.f, -520.f};
// The look of one cell on obj (its hero, badge, bag, box and merge effect),
// wired into cell; obj's own image is what the pointer hits.
void BuildCellParts(engine::GameObject* obj, PackageItem* cell);

}  // namespace game
