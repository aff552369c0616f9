/*
 * Turns a request to press a button into pointer events at its centre, reporting the outcome as a
 * Reach. A lookup by name under a root hands its first usable match to TapOrScrollTo, which taps
 * it, drags its list closer or reports it covered. No state is kept between calls, so after
 * Scrolled the caller has to ask again to get the tap.
 */
#include "game/scenes/autoplay_finger.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"

namespace game::finger {
namespace {

// A drag moves a list by at most this share of its view, so that it starts
// and ends inside the view.
constexpr float kMostDrag = 0.4f;

glm::vec2 Centre(const engine::GameObject* obj) {
    return obj->transform().WorldRect().center();
}

bool Usable(const engine::Button* button) {
    return button && Shown(button->gameObject()) && button->IsInteractable();
}

// Drags the list toward the point, as far as its view allows.
bool ScrollToward(engine::ScrollRect& list, glm::vec2 point) {
    auto view = list.transform().WorldRect();
    glm::vec2 size = view.max - view.min;
    glm::vec2 centre = view.center();
    // The content follows the finger, so the drag runs from the point toward the centre. In a view
    // 600 high, a point 500 off centre gives a move clamped to 240, from 120 on one side of the
    // centre to 120 on the other.
    glm::vec2 move = centre - point;
    move.x = list.horizontal ? std::clamp(move.x, -size.x * kMostDrag, size.x * kMostDrag) : 0.f;
    move.y = list.vertical ? std::clamp(move.y, -size.y * kMostDrag, size.y * kMostDrag) : 0.f;
    if (glm::length(move) < 1.f) return false;
    engine::EventSystem::Drag(centre - move * 0.5f, centre + move * 0.5f);
    return true;
}

}  // namespace

bool Shown(const engine::GameObject* obj) {
    return obj && obj->activeInHierarchy();
}

// Only a position is passed on, so obj must not be null and Pressable should be checked first.
void Tap(engine::GameObject* obj) {
    engine::EventSystem::Click(Centre(obj));
}

void DragTo(engine::GameObject* from, engine::GameObject* to) {
    engine::EventSystem::Drag(Centre(from), Centre(to));
}

bool Pressable(const engine::Button* button) {
    if (!Usable(button)) return false;
    engine::GameObject* hit = engine::EventSystem::Raycast(Centre(button->gameObject()));
    // The ray may hit a child such as a label, so the hit's ancestors count too.
    for (engine::GameObject* o = hit; o; o = o->parent())
        if (o == button->gameObject()) return true;
    return false;
}

bool Bright(const engine::Button* button) {
    auto* image = button ? button->gameObject()->GetComponent<engine::Image>() : nullptr;
    return button && !(image && image->gray);
}

Reach TapOrScrollTo(engine::Button* button) {
    if (!Usable(button)) return Reach::None;
    if (Pressable(button)) {
        Tap(button->gameObject());
        return Reach::Tapped;
    }
    engine::GameObject* parent = button->gameObject()->parent();
    auto* list = parent ? parent->GetComponentInParent<engine::ScrollRect>() : nullptr;
    glm::vec2 at = Centre(button->gameObject());
    // A centre already inside the view means scrolling cannot help.
    if (list && !list->transform().WorldRect().Contains(at) && ScrollToward(*list, at))
        return Reach::Scrolled;
    return Reach::Covered;
}

Reach TapButton(engine::GameObject* root, std::string_view name) {
    if (!root) return Reach::None;
    for (engine::Button* button : root->GetComponentsInChildren<engine::Button>())
        if (button->gameObject()->name() == name && Usable(button)) return TapOrScrollTo(button);
    return Reach::None;
}

}  // namespace game::finger
