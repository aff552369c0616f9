#include "game/ui/button_state.h"

#include "game/foundation/atlas_manager.h"

namespace game {

void ButtonState::SetUsable(engine::Button* button, bool usable) {
    if (!button) return;
    // Unchanged: the greys of its pictures are left as they are.
    if (button->unusable == !usable) return;
    button->unusable = !usable;
    AtlasManager::SetGameObjectInChildGray(button->gameObject(), !usable);
}

bool ButtonState::Usable(const engine::Button* button) {
    return button && !button->LooksDisabled();
}

}  // namespace game
