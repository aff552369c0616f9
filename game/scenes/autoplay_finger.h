#pragma once
// The autoplay player's finger and eyes: taps and drags through the event
// system at an object's centre, whether a button can be pressed (shown,
// interactable, nothing on top of it), and the one way every routine finds a
// button by name below a panel and taps it, scrolling its list first when the
// button lies outside the list's view.
#include <string_view>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game::finger {

bool Shown(const engine::GameObject* obj);
// A press and release at the centre of the object.
void Tap(engine::GameObject* obj);
// A drag between two centres.
void DragTo(engine::GameObject* from, engine::GameObject* to);
// Active, interactable and the topmost thing at its centre (nothing lies on it).
bool Pressable(const engine::Button* button);

// Not greyed out: the game greys a button whose action it would refuse.
bool Bright(const engine::Button* button);

// What a look for a button by name found.
enum class Reach {
    None,      // no shown, interactable button of that name
    Covered,   // there is one, but something lies on it (a popup, a running light)
    Scrolled,  // there was one outside its list's view: the list was dragged toward it
    Tapped,
};

// The first shown, interactable button named name at or below root (in the
// tree's order), tapped when it is pressable, else its list dragged toward it.
Reach TapButton(engine::GameObject* root, std::string_view name);
// The same for one button already found.
Reach TapOrScrollTo(engine::Button* button);

}  // namespace game::finger
