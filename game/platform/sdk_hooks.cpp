/*
 * Runs the installed bubble handler, or does nothing without one.
 */
#include "game/platform/sdk_hooks.h"

namespace game {

void SdkHooks::FillOrchardBubble() {
    if (fillOrchardBubble) fillOrchardBubble();
}

}  // namespace game
