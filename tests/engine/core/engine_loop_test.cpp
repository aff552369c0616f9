/*
 * Checks how input from outside the frame loop reaches game objects: host callbacks are queued and
 * delivered by the next step, and a key press is seen by one frame.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/host/host_bridge.h"
#include "engine/ui/event_system.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {
struct KeyWatcher : Component {
    int seen = 0;
    void Update() override {
        if (Input::GetKeyDown("P")) ++seen;
    }
};
}  // namespace

TEST(EngineLoop, HostMessagesReachTheNamedObjectBetweenFrames) {
    testsupport::TestWorld world;
    auto* sdk = GameObject::Create("SDKManager");
    std::vector<std::string> got;
    // The watcher serves here only as a component to hang the handler on.
    sdk->AddComponent<KeyWatcher>()->RegisterMessage("OnVideoEnd", [&](const std::string& s) { got.push_back(s); });
    HostBridge::PostCallback("SDKManager", "OnVideoEnd", "ok");
    EXPECT_TRUE(got.empty()) << "nothing arrives inside the call";
    world.Step();
    EXPECT_EQ(got, std::vector<std::string>{"ok"});
    // A message to an unknown object is dropped with a logged error.
    HostBridge::PostCallback("Nobody", "OnVideoEnd", "x");
    world.Step();
    EXPECT_EQ(got.size(), 1u);
    EXPECT_GE(world.log().ErrorCount(), 1u);
}

TEST(EngineLoop, KeyPressesAreDownForOneFrame) {
    testsupport::TestWorld world;
    auto* w = GameObject::Create("watcher")->AddComponent<KeyWatcher>();
    Input::PressKey("P");
    // Three frames run, but only the first sees the key go down.
    world.Step(3);
    EXPECT_EQ(w->seen, 1);
}
