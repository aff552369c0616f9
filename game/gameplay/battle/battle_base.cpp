/*
 * Animates one picture: a slow sine swell of its scale and, after Hit has set a countdown, a
 * sideways shake with a red tint that both fade out. Update draws everything relative to the rest
 * position it takes on its first run with a Picture, so shake offsets do not add up.
 */
#include "game/gameplay/battle/battle_base.h"

#include <cmath>
#include <numbers>

#include "engine/core/time.h"

namespace game {

namespace {
constexpr engine::Color kHurt{1.f, 0.45f, 0.4f, 1.f};
}

void BattleBase::Hit() { _shake = HitSeconds; }

void BattleBase::Update() {
    if (!Picture) return;
    engine::Transform& t = Picture->transform();
    if (!_placed) {
        _rest = t.localPosition;
        _placed = true;
    }
    float dt = engine::Time::deltaTime;
    // Wrapping after a full breath keeps the sine seamless.
    _time = std::fmod(_time + dt, BreathSeconds);
    float breath = 1.f + Breath * std::sin(2.f * std::numbers::pi_v<float> * _time / BreathSeconds);
    t.localScale = glm::vec3(breath, breath, 1.f);
    if (_shake > 0.f) {
        _shake = std::max(0.f, _shake - dt);
        float k = _shake / HitSeconds;  // 1 at the blow, 0 when it has passed
        t.localPosition = _rest + glm::vec3(9.f * k * std::sin(_shake * 60.f), 0.f, 0.f);
        Picture->color = engine::colors::white * (1.f - k) + kHurt * k;
    } else {
        t.localPosition = _rest;
        Picture->color = engine::colors::white;
    }
}

}  // namespace game
