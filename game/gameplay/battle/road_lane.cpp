/*
 * Moves an enemy's picture sideways into its lane. Each frame LateUpdate asks Target for the
 * offset that suits the walking direction, brings _offset closer to it, and Apply adds it to the
 * parts' rest positions.
 */
#include "game/gameplay/battle/road_lane.h"

#include <algorithm>

#include "engine/core/time.h"
#include "game/gameplay/battle/enemy.h"

namespace game {

glm::vec2 RoadLane::Target() const {
    if (!_enemy) return {0.f, 0.f};
    float across = static_cast<float>(Lane) * LaneWidth;
    switch (_enemy->Direction()) {
        case Enemy::MoveDirection::Up:
        case Enemy::MoveDirection::Down: return {across, 0.f};
        default: return {0.f, -across};
    }
}

void RoadLane::Apply() {
    // Rest positions are stored so that the offset is added to them and not to last frame's
    // result.
    if (_rest.size() != Parts.size()) {
        _rest.clear();
        for (engine::GameObject* part : Parts) _rest.push_back(part ? part->transform().localPosition : glm::vec3(0.f));
    }
    for (size_t i = 0; i < Parts.size(); ++i)
        if (Parts[i]) Parts[i]->transform().localPosition = _rest[i] + glm::vec3(_offset, 0.f);
}

void RoadLane::Snap() {
    if (!_enemy) _enemy = gameObject()->GetComponent<Enemy>();
    _offset = Target();
    Apply();
}

void RoadLane::LateUpdate() {
    if (!_enemy) _enemy = gameObject()->GetComponent<Enemy>();
    glm::vec2 target = Target();
    float step = LaneWidth * 2.f / TurnSeconds * std::max(0.f, engine::Time::deltaTime);
    glm::vec2 d = target - _offset;
    float len = glm::length(d);
    // The len <= step test also catches a length of zero, so d / len never divides by it.
    _offset = len <= step ? target : _offset + d / len * step;
    Apply();
}

}  // namespace game
