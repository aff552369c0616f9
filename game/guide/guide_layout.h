#pragma once
// The guide's overlay on the main scene, above the hub and below the panels.
#include "engine/core/object.h"

namespace game {

class GuideManager;
class PackageGrid;

// Builds "GuideManager" under root (call inside a build scope, after the grid and the hub).
GuideManager* BuildGuide(engine::GameObject* root, PackageGrid* grid);

}  // namespace game
