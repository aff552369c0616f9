/*
 * Shrinks a usable button on press and, on release, restores its resting scale before a brief
 * swell, keeping the state in a component added at the first press.
 */
#include "engine/anim/press_feel.h"

#include <cmath>
#include <numbers>

#include "engine/ui/widgets.h"

namespace engine {

void PressFeel::Press(GameObject* target, bool down) {
    if (!target || target->destroyed()) return;
    auto* feel = target->GetComponent<PressFeel>();
    if (down) {
        auto* button = target->GetComponent<Button>();
        if (!button || !button->IsInteractable() || button->unusable) return;
        if (!feel) feel = target->AddComponent<PressFeel>();
        // The size at rest, unless it is still springing back to it.
        if (!feel->pressed && !Tweens::Running(feel->motion)) feel->rest = target->transform().localScale;
        feel->pressed = true;
        feel->motion = Tweens::Scale(target, feel->rest * PressedScale, PressSeconds, Ease::OutQuad).id();
        return;
    }
    // Release skips the usability checks above, so a button disabled while held still gets its
    // size back.
    if (!feel || !feel->pressed) return;
    feel->pressed = false;
    // A sinking tween still running would overwrite the restored scale.
    Tweens::Kill(feel->motion);
    Transform* t = &target->transform();
    t->localScale = feel->rest;
    glm::vec3 rest = feel->rest;
    // The sine is 0 at both ends, so the scale goes from rest to 1.06 times rest at k = 0.5 and
    // back.
    feel->motion = Tweens::Run(
                       target, SpringSeconds,
                       [t, rest](float k) {
                           t->localScale = rest * (1.f + Swell * std::sin(std::numbers::pi_v<float> * k));
                       },
                       Ease::OutQuad)
                       .id();
}

}  // namespace engine
