#pragma once
// How panels come and go. A panel pops in: its window grows from a little
// smaller with a slight overshoot while the whole panel fades in. A panel
// pops out: it shrinks a little and fades, drawn as an afterimage while the
// manager's bookkeeping has already closed it (hidden, off the stack, not
// hit by the pointer). Every panel gets this from the manager; none has to
// do anything for it.
#include "engine/core/object.h"

namespace game {

class UIBase;

class PanelMotion {
public:
    static constexpr float EnterSeconds = 0.24f;
    static constexpr float FadeInSeconds = 0.12f;
    static constexpr float LeaveSeconds = 0.14f;
    static constexpr float EnterScale = 0.82f;  // of the window, at the first frame shown
    static constexpr float LeaveScale = 0.9f;   // of the window, at the last frame drawn

    // Right after the panel was shown.
    static void Enter(UIBase* panel);
    // Right before a shown panel is hidden.
    static void Leave(UIBase* panel);
    // The part that grows and shrinks: the child "Window" the frame builder
    // makes, else the panel itself.
    static engine::GameObject* WindowOf(UIBase* panel);
};

}  // namespace game
