#pragma once
// The battle field above the merge grid: its road, hero slots, enemy and
// projectile templates, effects and decoration.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/object.h"

namespace game {

// Layout of the field, in world units of the reference screen.
struct BattleFieldShape {
    static constexpr glm::vec2 Centre{0.f, 280.f};
    static constexpr glm::vec2 Size{720.f, 480.f};
    static constexpr int HeroSlots = 12;
};

// Waypoints of the road in world units: up from the spawn point, right along
// the top, down the right side and left to the end.
std::vector<glm::vec2> BattleRoad();

// Builds the object "BattleField" (with the battle manager and the projectile
// pool) under parent.
engine::GameObject* BuildBattleField(engine::GameObject* parent);

}  // namespace game
