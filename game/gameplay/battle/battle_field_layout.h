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
    static constexpr float RoadWidth = 64.f;
    // The road's side legs run this far left and right of the middle, so that
    // an enemy in its outer lane, its life bar included, stays clear of the
    // hub's button columns beside the field.
    static constexpr float SideLegX = 200.f;
    // What the battle shows (damage numbers too) stays this close to the
    // middle: the hub's button columns cover the field beyond.
    static constexpr float ClearHalfWidth = 280.f;
    // A stretch of grass below the road's last leg that nothing of the battle
    // covers: the hub's wandering red packet flies to and fro along it.
    static constexpr glm::vec2 OpenStripFrom{60.f, 86.f};
    static constexpr glm::vec2 OpenStripTo{240.f, 86.f};
};

// Waypoints of the road in world units: up from the spawn point, right along
// the top, down the right side and left to the end.
std::vector<glm::vec2> BattleRoad();

// Builds the object "BattleField" (with the battle manager and the projectile
// pool) under parent.
engine::GameObject* BuildBattleField(engine::GameObject* parent);

}  // namespace game
