#pragma once
// The hub's red packets: FlyRed, the small packet that flies from a merge or a
// kill to the money counter and pays on arrival (pooled by the hub), and
// flyReward, the packet that wanders along its points until it is tapped.
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/object.h"

namespace game {

class FlyRed : public engine::Component {
public:
    // A flight that has not arrived after this long is dropped without paying.
    static constexpr float MaxPlayingSeconds = 1.5f;
    // Every flight takes this long, whatever its distance.
    static constexpr float FlightSeconds = 0.5f;

    // Starts a flight from start to target (world points); onFinished runs on arrival.
    void Init(glm::vec3 start, glm::vec3 target, std::function<void()> onFinished);
    bool Playing() const { return _playing; }

    void Update() override;

private:
    void Stop();

    // The packet's picture (its first child) arcs above the straight way and
    // shrinks as it nears the counter; the object itself keeps the straight way.
    void Arc();
    static constexpr float ArcHeight = 70.f;

    glm::vec3 _target{0.f};
    float _speed = 0;  // world units per second
    float _flightTime = 0;
    std::function<void()> _onFinished;
    bool _playing = false;
    bool _flying = false;
    float _playingTime = 0;
};

class flyReward : public engine::Component {
public:
    enum class state { start = 0, loop = 1, end = 2 };

    std::vector<engine::GameObject*> Points;  // waypoints, the first is the start
    float Speed = 150.f;                      // world units per second
    int index = 0;

    // Shows the packet at the first point and sets it moving.
    void ShowFly();
    void Hide();
    state CurrentType() const { return _currentType; }

    void Update() override;

private:
    glm::vec3 _nextPos{0.f};
    state _currentType = state::end;
};

}  // namespace game
