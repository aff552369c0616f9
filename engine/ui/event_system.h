#pragma once
// The event system: a single pointer (no multi-touch) raycast to the topmost
// raycast target in drawing order, with press, release, click and drag events
// delivered to the hit object or its nearest ancestor that handles them.
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/pointer.h"

namespace engine {

class InputField;

// One input from outside the game: the window, a script or the autoplay player.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Text, Backspace, EndEdit, Key };
    Kind kind = Kind::PointerDown;
    glm::vec2 point{0.f};  // world point of a pointer event
    std::string text;      // typed text, or a key name
};

class EventSystem {
public:
    // Every raycast target under the world point, topmost first.
    static std::vector<GameObject*> RaycastAll(glm::vec2 world);
    static GameObject* Raycast(glm::vec2 world);
    // What a tap at the world point would click: the nearest object at or above
    // the topmost hit with a click handler, none inside a non-interactable group.
    static GameObject* ClickTarget(glm::vec2 world);

    static void PointerDown(glm::vec2 world);
    static void PointerMove(glm::vec2 world);
    static void PointerUp(glm::vec2 world);
    static bool PointerHeld();
    // A press and release at one point.
    static void Click(glm::vec2 world);
    // A press at from, moves in steps, a release at to.
    static void Drag(glm::vec2 from, glm::vec2 to, int steps = 8);

    // Movement before a press becomes a drag (reference units).
    static float dragThreshold;
    // Off while a script or host wants the pointer ignored.
    static bool enabled;
    // Told when a press lands on what a click would reach (pressed true) and
    // when that press ends: before the release is judged, or when the press
    // turns into a drag. Gives buttons their feel; empty by default.
    static std::function<void(GameObject* target, bool pressed)> onPress;

    static InputField* focusedField();
    static void Focus(InputField* field);
    // Keyboard text into the focused field.
    static void TypeText(const std::string& utf8);
    static void Backspace();
    // Editing of the focused field ends (Return or Escape): focus leaves it.
    static void EndEdit();

    // When set, each input above (and Input::PressKey) goes to the tap
    // instead of acting, and acts only when the tap passes it to Apply: a
    // recording of the run sees every input, a replay drops the live ones.
    static std::function<void(const InputEvent&)> inputTap;
    // Acts on one input, past the tap.
    static void Apply(const InputEvent& e);

    static void Reset();
};

// The screen: window pixels mapped onto the 720 x 1280 reference space, which
// is the world space, centred on the origin with y up.
class Screen {
public:
    static constexpr float referenceWidth = 720.f;
    static constexpr float referenceHeight = 1280.f;
    static int width;   // window pixels
    static int height;
    // Window pixel (origin top-left, y down) to world point.
    static glm::vec2 ScreenToWorld(glm::vec2 pixel);
    static glm::vec2 WorldToScreen(glm::vec2 world);
    // Pixels per reference unit with the picture letterboxed.
    static float Scale();
};

// Key presses: pressed keys are "down" for the frame after they arrive.
class Input {
public:
    // A key press from outside; it goes through EventSystem::inputTap when one is set.
    static void PressKey(const std::string& key);
    // The key press itself, past the tap.
    static void Press(const std::string& key);
    static bool GetKeyDown(const std::string& key);
    // Called at the start of each frame by the frame loop.
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
