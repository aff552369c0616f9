#include "engine/engine.h"

#include "engine/anim/press_feel.h"
#include "engine/anim/tween.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/host/host_bridge.h"
#include "engine/io/prefs.h"
#include "engine/net/web_request.h"
#include "engine/ui/event_system.h"

namespace engine {

void Engine::Install() {
    // Host callbacks name a scene object and one of its registered methods.
    HostBridge::SetDispatcher([](const std::string& object, const std::string& method, const std::string& arg) {
        GameObject* target = GameObject::Find(object);
        return target && target->SendMessage(method, arg);
    });
    World::AddFrameStartHook([] { Input::BeginFrame(); });
    World::AddFrameStartHook([] { HostBridge::UpdateHost(Time::unscaledDeltaTime); });
    World::AddFrameStartHook([] { HostBridge::DeliverPending(); });
    World::AddFrameStartHook([] { WebRequests::Pump(); });
    Tweens::Clear();
    EventSystem::onPress = PressFeel::Press;
    World::AddFrameStartHook([] { Tweens::Step(Time::deltaTime, Time::unscaledDeltaTime); });
    // Records saved during the frame are made once, with their state at its end
    // (or a later frame's, while the store is still writing the one before).
    World::AddFrameEndHook([] { PlayerPrefs::SettleUnlessWriting(); });
}

}  // namespace engine
