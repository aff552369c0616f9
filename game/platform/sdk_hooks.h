#pragma once
// Work of the SDK bridge that belongs to features built elsewhere: reporting a
// watched video to the game server, and the orchard's water bubbles. Those
// features install their handlers here; until then the defaults log the call.
#include <functional>
#include <string>

namespace game {

struct SdkHooks {
    // Sends the "addadcount" body to the game server.
    static inline std::function<void(const std::string& body)> sendAddAdCount;
    // Fills the orchard's first empty bubble after a completed video.
    static inline std::function<void()> fillOrchardBubble;

    static void SendAddAdCount(const std::string& body);
    static void FillOrchardBubble();
};

}  // namespace game
