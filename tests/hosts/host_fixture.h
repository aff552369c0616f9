#pragma once
// A headless world with a desktop host installed and an "SDKManager" object
// that records every callback the host sends, with the frame it arrived in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/host/host_bridge.h"
#include "hosts/desktop/desktop_host.h"
#include "tests/support/test_world.h"

namespace hoststest {

struct Received {
    std::string callback;
    std::string arg;
    int64_t frame = 0;
};

class DesktopHostTest : public ::testing::Test {
protected:
    static constexpr const char* kCallbacks[] = {
        "PlayVideoCallBack", "PlayFullScreenCallBack", "PlayInteractionCallBack",
        "WLoginCallBack",    "LoginCheatCallBack",     "WithDrawCheatCallBack"};

    void Install(hosts::DesktopHostSettings settings = {}) {
        host = std::make_shared<hosts::DesktopHost>(std::move(settings));
        engine::HostBridge::SetHost(host);
        if (!receiver) {
            receiver = engine::GameObject::Create("SDKManager")->AddComponent<engine::Component>();
            for (const char* name : kCallbacks)
                receiver->RegisterMessage(name, [this, name](const std::string& arg) {
                    got.push_back({name, arg, engine::Time::frameCount});
                });
        }
    }
    void SetUp() override { Install(); }

    engine::HostValue Call(const std::string& method, std::vector<engine::HostValue> args = {}) {
        return engine::HostBridge::Call(method, args);
    }
    // What arrived so far, as (callback, argument) pairs.
    std::vector<std::pair<std::string, std::string>> Answers() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& r : got) out.emplace_back(r.callback, r.arg);
        return out;
    }
    // Frames that last exactly the given seconds at the world's frame rate.
    static int Frames(double seconds) {
        return static_cast<int>(seconds / testsupport::TestWorld::kFrame + 0.5);
    }

    testsupport::TestWorld world;
    std::shared_ptr<hosts::DesktopHost> host;
    engine::Component* receiver = nullptr;
    std::vector<Received> got;
};

}  // namespace hoststest
