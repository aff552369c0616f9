#pragma once
// Work of the SDK bridge that belongs to a feature built elsewhere: the orchard's
// water bubbles. The orchard installs its handler here; until then nothing happens.
#include <functional>

namespace game {

struct SdkHooks {
    // Fills the orchard's first empty bubble after a completed video.
    static inline std::function<void()> fillOrchardBubble;

    static void FillOrchardBubble();
};

}  // namespace game
