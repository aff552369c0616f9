#pragma once
// The closing of the growth panels (research, technology): the list stops
// scrolling, the window plays "popBack", and the panel closes half a second
// later. A second press while it closes does nothing, so it can never close
// the panel beneath.
#include "engine/anim/animator.h"
#include "engine/ui/widgets.h"
#include "game/ui/ui_base.h"

namespace game {

class PopBack {
public:
    static constexpr const char* State = "popBack";
    static constexpr float Seconds = 0.5f;

    // Registers the state on the animator (the layout calls it once).
    static void AddState(engine::Animator* anima);
    // A fresh opening may close again.
    void Reset() { _closing = false; }
    void Close(UIBase* panel, engine::ScrollRect* scroll, engine::Animator* anima);

private:
    bool _closing = false;
};

}  // namespace game
