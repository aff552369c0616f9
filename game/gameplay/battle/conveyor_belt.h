#pragma once
// The road decoration: stripes that scroll from a start point to an end point
// and start over.
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/widgets.h"

namespace game {

enum class ConveyorBeltDirectionType { up = 0, down = 1, left = 2, right = 3, stop = 4 };

class ConveyorBelt : public engine::Component {
public:
    static constexpr float BeltSpeed = 46.2f;  // world units per second

    engine::GameObject* stratTrans = nullptr;
    engine::GameObject* EndTrans = nullptr;
    std::vector<engine::Image*> LineList;
    ConveyorBeltDirectionType _CBDirectionType = ConveyorBeltDirectionType::up;
    float speed = 0;

    void Awake() override { speed = BeltSpeed; }
    void Update() override;
};

}  // namespace game
