/*
 * Moves each stripe by speed times frame time along one fixed axis and puts it back at the start
 * point once it is less than one step from the end. Nothing moves until both end points are set.
 */
#include "game/gameplay/battle/conveyor_belt.h"

#include "engine/core/time.h"

namespace game {

namespace {
glm::vec3 DirectionOf(ConveyorBeltDirectionType type) {
    switch (type) {
        case ConveyorBeltDirectionType::up:
            return {0.f, 1.f, 0.f};
        case ConveyorBeltDirectionType::down:
            return {0.f, -1.f, 0.f};
        case ConveyorBeltDirectionType::left:
            return {-1.f, 0.f, 0.f};
        case ConveyorBeltDirectionType::right:
            return {1.f, 0.f, 0.f};
        case ConveyorBeltDirectionType::stop:
            break;
    }
    return glm::vec3(0.f);
}
}  // namespace

void ConveyorBelt::Update() {
    if (!stratTrans || !EndTrans) return;
    float step = speed * engine::Time::deltaTime;
    glm::vec3 end = EndTrans->transform().position();
    glm::vec3 direction = DirectionOf(_CBDirectionType);
    // The loop runs over a copy because a stripe that wraps is taken out of LineList and appended
    // at its back, which would upset iteration over the list itself.
    std::vector<engine::Image*> snapshot = LineList;
    for (engine::Image* line : snapshot) {
        engine::Transform& t = line->transform();
        if (glm::distance(t.position(), end) < step) {
            t.SetPosition(stratTrans->transform().position());
            std::erase(LineList, line);
            LineList.push_back(line);
        } else {
            t.SetPosition(t.position() + direction * step);
        }
    }
}

}  // namespace game
