/*
 * Shows a dial and a number that count down while a button is held back. For finds or builds the
 * dial as a sibling of the button, Begin starts it, and LateUpdate takes off the frame time and
 * redraws until the time runs out or the button becomes usable. The dial object's active state
 * doubles as the running state.
 */
#include "game/ui/reveal_countdown.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/ui/layout.h"

namespace game {

namespace {
constexpr engine::Color kDialBack{0.12f, 0.1f, 0.16f, 0.75f};
constexpr engine::Color kDial{1.f, 0.82f, 0.3f, 0.9f};
}  // namespace

RevealCountdown* RevealCountdown::For(engine::Button* target) {
    if (!target) return nullptr;
    engine::GameObject* button = target->gameObject();
    engine::GameObject* parent = button->parent();
    if (!parent) return nullptr;
    const std::string name = button->name() + "Countdown";
    if (engine::GameObject* made = parent->transform().Find(name))
        if (auto* countdown = made->GetComponent<RevealCountdown>()) return countdown;

    // Hidden buttons leave their place to the dial; a greyed one keeps its face
    // and shows the dial at its right end.
    glm::vec2 at = button->transform().localPosition;
    // For a width of 240 the centre moves by 120 - 26 - 8 = 86, leaving 8 units to the button's
    // edge. The place is chosen once, when the dial is made, so a button to be hidden must be
    // hidden by then.
    if (button->activeSelf()) at.x += button->transform().size.x * 0.5f - Side * 0.5f - 8.f;
    engine::BuildScope scope;
    auto* obj = layout::Node(name, parent, at, {Side, Side});
    auto* back = layout::Image("DialBack", obj, {0, 0}, {Side, Side}, "ui_level_badge", kDialBack);
    back->raycastTarget = false;
    auto* countdown = obj->AddComponent<RevealCountdown>();
    countdown->Target = target;
    countdown->Dial = layout::Image("Dial", obj, {0, 0}, {Side - 8.f, Side - 8.f}, "ui_level_badge", kDial);
    countdown->Dial->raycastTarget = false;
    countdown->Dial->type = engine::Image::Type::Filled;
    countdown->Dial->fillMethod = engine::Image::FillMethod::Radial360;
    countdown->Count = layout::Label("Count", obj, {0, 0}, {Side, Side}, "", 26, engine::colors::white);
    countdown->Count->bold = true;
    obj->SetActive(false);
    return countdown;
}

bool RevealCountdown::Ready() const {
    return Target && Target->gameObject()->activeSelf() && Target->interactable;
}

void RevealCountdown::Begin(float seconds) {
    // Written as a negation so that NaN is rejected too; an infinite time would never run out.
    if (!(seconds > 0.f) || !std::isfinite(seconds)) {
        gameObject()->SetActive(false);
        return;
    }
    _total = _left = seconds;
    // Drawn before showing, so the last count of an earlier run does not appear.
    Draw();
    gameObject()->SetActive(true);
}

void RevealCountdown::Draw() {
    if (Dial) Dial->fillAmount = _total > 0.f ? _left / _total : 0.f;
    // The small offset keeps rounding error from adding a second: 2.00005 shows 2, not 3. The
    // minimum of 1 keeps 0 from showing.
    if (Count) Count->text = std::to_string(std::max(1, static_cast<int>(std::ceil(_left - 1e-4f))));
}

// After the frame's routines: the frame a held-back button comes back in, the
// dial is already gone from its place.
void RevealCountdown::LateUpdate() {
    _left -= engine::Time::deltaTime;
    if (_left <= 0.f || Ready()) {
        _left = 0.f;
        gameObject()->SetActive(false);
        return;
    }
    Draw();
}

}  // namespace game
