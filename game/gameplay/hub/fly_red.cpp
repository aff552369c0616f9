/*
 * Moves two kinds of red packet by small steps per frame. FlyRed runs straight at its target at a
 * fixed speed while its child picture draws the arc, and it ends either by arriving, which runs
 * the callback, or by timing out, which drops it. flyReward heads for one waypoint after another
 * between ShowFly and Hide.
 */
#include "game/gameplay/hub/fly_red.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/time.h"

namespace game {

void FlyRed::Init(glm::vec3 start, glm::vec3 target, std::function<void()> onFinished) {
    transform().SetPosition(start);
    _target = target;
    _onFinished = std::move(onFinished);
    // The speed follows from the distance: 600 units away means 1200 units per second.
    _speed = glm::distance(start, target) / FlightSeconds;
    // Hidden and shown again, so that its effects start over.
    gameObject()->SetActive(false);
    gameObject()->SetActive(true);
    // _playing keeps the object from being reused for another flight, while _flying drives the
    // movement.
    _playing = true;
    _flying = true;
    _playingTime = 0;
    _flightTime = 0;
    Arc();
}

void FlyRed::Arc() {
    if (gameObject()->children().empty()) return;
    engine::Transform& picture = gameObject()->children().front()->transform();
    float t = std::clamp(_flightTime / FlightSeconds, 0.f, 1.f);
    // Halfway, at t = 0.5, the picture is 70 above the object at scale 1.025. It lands at height 0
    // and scale 0.75.
    picture.localPosition = glm::vec3(0.f, ArcHeight * std::sin(std::numbers::pi_v<float> * t), 0.f);
    float scale = 1.3f + (0.75f - 1.3f) * t;
    picture.localScale = glm::vec3(scale, scale, 1.f);
}

void FlyRed::Stop() {
    _playing = false;
    _flying = false;
    gameObject()->SetActive(false);
}

void FlyRed::Update() {
    float dt = engine::Time::deltaTime;
    if (_flying) {
        float step = _speed * dt;
        glm::vec3 pos = transform().position();
        // Also catches a start equal to the target, where normalize below would have no direction
        // to work with.
        if (glm::distance(pos, _target) <= step) {
            transform().SetPosition(_target);
            // Taken first: the arrival may start another flight.
            auto arrived = std::move(_onFinished);
            _onFinished = nullptr;
            // Has to come before the callback: stopping afterwards would hide a flight that the
            // callback has just started on this object.
            Stop();
            if (arrived) arrived();
            return;
        }
        transform().SetPosition(pos + glm::normalize(_target - pos) * step);
        _flightTime += dt;
        Arc();
    }
    if (_playing) {
        _playingTime += dt;
        if (_playingTime >= MaxPlayingSeconds) {
            _playingTime = 0;
            // Released without being called, so a timed-out flight keeps nothing captured.
            _onFinished = nullptr;
            Stop();
        }
    }
}

void flyReward::ShowFly() {
    gameObject()->SetActive(true);
    index = 0;
    if (!Points.empty() && Points[0]) transform().SetPosition(Points[0]->transform().position());
    _currentType = state::start;
}

void flyReward::Hide() {
    gameObject()->SetActive(false);
    _currentType = state::end;
}

void flyReward::Update() {
    if (_currentType == state::end || Points.size() < 2) return;
    // index is the point the packet comes from. With four points the targets run 1, 2, 3 and then
    // 1 again, because index goes back to 0 once point 3 is reached.
    size_t next =
        static_cast<size_t>(index) + 1 < Points.size() ? static_cast<size_t>(index) + 1 : 0;
    if (!Points[next]) return;
    _nextPos = Points[next]->transform().position();
    float step = engine::Time::deltaTime * Speed;
    glm::vec3 pos = transform().position();
    float distance = glm::distance(pos, _nextPos);
    if (distance < step) {
        // On to the next leg without snapping; from the last point back to the second.
        index = next + 1 == Points.size() ? 0 : static_cast<int>(next);
        return;
    }
    transform().SetPosition(pos + (_nextPos - pos) / distance * step);
}

}  // namespace game
