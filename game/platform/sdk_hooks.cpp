#include "game/platform/sdk_hooks.h"

#include "engine/sys/log.h"

namespace game {

void SdkHooks::SendAddAdCount(const std::string& body) {
    if (sendAddAdCount) {
        sendAddAdCount(body);
    } else {
        engine::Log::Info("addadcount (no game server client yet): " + body);
    }
}

void SdkHooks::FillOrchardBubble() {
    if (fillOrchardBubble) fillOrchardBubble();
}

}  // namespace game
