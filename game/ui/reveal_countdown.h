#pragma once
// While a popup holds a button back for a few seconds (a close button hidden,
// a claim button greyed until the feed ad has shown), a small dial counts the
// seconds down: in the hidden button's place, or at the right end of the
// greyed one. It goes as soon as the button can be pressed, or when its time
// is up.
#include "engine/core/object.h"
#include "engine/ui/widgets.h"

namespace game {

class RevealCountdown : public engine::Component {
public:
    static constexpr float Side = 52.f;

    engine::Button* Target = nullptr;
    engine::Image* Dial = nullptr;   // the part of the wait still to come
    engine::Text* Count = nullptr;   // whole seconds left, rounded up

    // The countdown of that button, made beside it the first time
    // ("<button name>Countdown").
    static RevealCountdown* For(engine::Button* target);
    // Shows the countdown of seconds (nothing for no time).
    void Begin(float seconds);
    float Left() const { return _left; }
    bool Counting() const { return gameObject()->activeSelf(); }

    void LateUpdate() override;

private:
    bool Ready() const;
    void Draw();
    float _total = 0;
    float _left = 0;
};

}  // namespace game
