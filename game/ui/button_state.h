#pragma once
// One look for a button the player cannot use now (too little money, energy or
// progress, nothing left today): greyed and dimmed like a disabled button. It
// still takes a tap, so that the panel can say why in a tip, as a player
// expects. A button that has nothing to say is disabled instead
// (AtlasManager::SetButtonEnable): the same look, and no tap reaches it.
#include "engine/ui/widgets.h"

namespace game {

struct ButtonState {
    // usable false: the disabled look, the tap still reaches its listeners;
    // true: the normal look again.
    static void SetUsable(engine::Button* button, bool usable);
    // Usable and interactable.
    static bool Usable(const engine::Button* button);
};

}  // namespace game
