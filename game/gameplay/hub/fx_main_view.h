#pragma once
// Hub decorations: the cloud that drifts from Left to Right, waits a few
// seconds and starts over (hidden in audit mode), and a picture that flies to
// a point and hides itself there.
#include <glm/glm.hpp>

#include "engine/core/object.h"

namespace game {

class FxMainView : public engine::Component {
public:
    engine::Transform* FX_Cloud = nullptr;
    engine::Transform* Left = nullptr;
    engine::Transform* Right = nullptr;

    void Start() override;
    void Update() override;

    bool Waiting() const { return _wait; }

private:
    float _cloudSpeed = 100.f;  // world units per second
    float _waitingTime = 0;
    float _needWait = 0;
    bool _wait = false;
};

class flyenergy : public engine::Component {
public:
    static constexpr float Speed = 1000.f;  // world units per second
    glm::vec3 targetPos{0.f};               // world point

    void Update() override;
};

}  // namespace game
