#pragma once
// The give of a button under the finger: pressed, it sinks to a little under
// its size; let go (or turned into a drag), it is back at its size at once, so
// that the release is judged on the button as it was pressed, and swells
// briefly as it springs back. Engine::Install connects it to the event system.
#include <glm/glm.hpp>

#include "engine/anim/tween.h"
#include "engine/core/object.h"

namespace engine {

class PressFeel : public Component {
public:
    static constexpr float PressedScale = 0.92f;
    static constexpr float PressSeconds = 0.06f;
    static constexpr float SpringSeconds = 0.18f;
    static constexpr float Swell = 0.06f;

    // The event system's press hook: target is the object that a click would reach.
    static void Press(GameObject* target, bool down);

    glm::vec3 rest{1.f};  // the size it returns to
    bool pressed = false;
    TweenId motion;
};

}  // namespace engine
