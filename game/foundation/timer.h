#pragma once
// A countdown owned by a panel: started with a time and a handler, advanced by the
// owner every frame, calls the handler once when the time runs out.
#include <functional>

namespace game {

class Timer {
public:
    enum class State { Init = 0, Update = 1, Over = 2 };

    Timer() = default;

    // Back to Init with no time left; the handler is kept.
    void Reset() {
        _state = State::Init;
        _time = 0;
    }

    void Start(float time, std::function<void()> handler) {
        _state = State::Update;
        _time = time;
        _handler = std::move(handler);
    }

    void Update(float deltaTime) {
        if (_state != State::Update) return;
        _time -= deltaTime;
        if (_time <= 0) {
            _state = State::Over;
            _time = 0;
            // A copy, so the handler may start the timer again with a new handler.
            if (auto handler = _handler) handler();
        }
    }

    State GetState() const { return _state; }
    float GetTime() const { return _time; }

private:
    State _state = State::Init;
    float _time = 0;
    std::function<void()> _handler;
};

}  // namespace game
