#pragma once
// Enemies walk the middle of the road, one after another, and a faster one
// catches up with a slower one; drawn where they walk they would stack. Each
// enemy's picture (body, life bar, hit point, numbers) is drawn in one of
// three lanes across the road instead, the lane given by the order of
// spawning, so that neighbours stand side by side. Only the picture moves:
// where the enemy is, and so every rule of the walk, stays as it was.
#include <vector>

#include "engine/core/object.h"

namespace game {

class Enemy;

class RoadLane : public engine::Component {
public:
    static constexpr float LaneWidth = 13.f;    // across the road, between lanes
    static constexpr float TurnSeconds = 0.25f;  // to swing across at a corner

    std::vector<engine::GameObject*> Parts;  // drawn in the lane

    // -1, 0 or 1; the n-th enemy spawned walks in lane ForSpawn(n).
    int Lane = 0;
    static int ForSpawn(int n) { return n % 3 - 1; }
    // Drawn in its lane at once (a fresh spawn does not swing in).
    void Snap();

    glm::vec2 Offset() const { return _offset; }
    void LateUpdate() override;

private:
    glm::vec2 Target() const;
    void Apply();

    Enemy* _enemy = nullptr;
    std::vector<glm::vec3> _rest;
    glm::vec2 _offset{0.f};
};

}  // namespace game
