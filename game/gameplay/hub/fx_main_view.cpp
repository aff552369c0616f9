/*
 * Moves two hub decorations in world space. The cloud steps along x from Left until it reaches
 * Right, returns to Left and rests there for a random while; under audit its object is switched
 * off at Start. The other picture heads straight for its target and deactivates its object on
 * arrival.
 */
#include "game/gameplay/hub/fx_main_view.h"

#include "engine/core/time.h"
#include "game/foundation/utils.h"
#include "game/rewards/reward_support.h"

namespace game {

void FxMainView::Start() {
    if (rewards::InAudit()) {
        gameObject()->SetActive(false);
        return;
    }
    if (FX_Cloud && Left) FX_Cloud->SetPosition(Left->position());
}

void FxMainView::Update() {
    if (!FX_Cloud || !Left || !Right) return;
    float dt = engine::Time::deltaTime;
    if (_wait) {
        _waitingTime += dt;
        if (_waitingTime >= _needWait) {
            _waitingTime = 0;
            _wait = false;
        }
        return;
    }
    float step = _cloudSpeed * dt;
    glm::vec3 pos = FX_Cloud->position();
    glm::vec3 right = Right->position();
    // The x test also catches a long frame that carried the cloud past Right, where the distance
    // alone could miss it.
    if (glm::distance(pos, right) < step || pos.x >= right.x) {
        FX_Cloud->SetPosition(Left->position());
        _needWait = static_cast<float>(Utils::RandomRange(2, 4));
        _waitingTime = 0;
        _wait = true;
        return;
    }
    FX_Cloud->SetPosition(pos + glm::vec3(step, 0.f, 0.f));
}

void flyenergy::Update() {
    glm::vec3 pos = transform().position();
    float step = Speed * engine::Time::deltaTime;
    glm::vec3 to = targetPos - pos;
    float distance = glm::length(to);
    // Landing exactly on the target within one step prevents overshoot and avoids dividing by a
    // zero distance.
    pos = distance <= step ? targetPos : pos + to / distance * step;
    transform().SetPosition(pos);
    if (glm::distance(pos, targetPos) < 0.02f) gameObject()->SetActive(false);
}

}  // namespace game
