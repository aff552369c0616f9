#pragma once
// A game world with the boot services, the desktop host and the dev services
// running in-process on a free loopback port: the clients of this folder talk
// to them over real HTTP while the test steps frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "devservices/dev_services.h"
#include "engine/core/world.h"
#include "engine/host/host_bridge.h"
#include "engine/net/web_request.h"
#include "game/data/data_manager.h"
#include "game/foundation/game_settings.h"
#include "game/foundation/game_time.h"
#include "game/foundation/table_manager.h"
#include "game/platform/net_work.h"
#include "game/platform/sdk_manager.h"
#include "game/platform/we_chat_util.h"
#include "game/scenes/main_scene.h"
#include "game/scenes/services.h"
#include "game/ui/layout.h"
#include "game/ui/tips_view.h"
#include "hosts/desktop/desktop_host.h"
#include "tests/support/test_world.h"

namespace platformtest {

inline const std::string kAppSecret = "secret-of-the-platform-tests";

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test is a session of its own: no server time heard by an earlier one.
        game::GameTime::Forget();
        devservices::DevServicesOptions options;
        options.dataDir = (std::filesystem::path(dataDir_.path()) / "services").string();
        options.settings.AppSecret = kAppSecret;
        // The services keep the game's time: request times and video intervals agree.
        options.clock = world.sharedClock();
        options.settings.WithDrawTiers = ServerTiers();
        options.withdrawTableFile = (std::filesystem::path(dataDir_.path()) / "none.json").string();
        std::string error;
        auto urls = services_.Start(options, &error);
        ASSERT_TRUE(urls) << error;
        urls_ = *urls;

        savedSettings_ = game::GameSettings::Current();
        game::GameSettings settings = savedSettings_;
        settings.GameServerUrl = urls_.gameServer;
        settings.RealNameUrl = urls_.realName;
        settings.IpServiceUrl = urls_.ipService;
        game::GameSettings::Set(settings);

        host = std::make_shared<hosts::DesktopHost>();
        engine::HostBridge::SetHost(host);
        game::TableManager::Init();
        game::BuildServices();
        game::DataManager::Instance()->Init();
        if (WithMainScene()) {
            engine::BuildScope scope;
            game::BuildMainScene();
        }
        net = game::NetWork::Instance();
        sdk = game::SDKManager::Instance();
    }

    void TearDown() override {
        engine::WebRequests::AbortAll();
        engine::HostBridge::SetHost(nullptr);
        game::GameSettings::Set(savedSettings_);
        services_.Stop();
    }

    // Tiers of the game server: 1 free once; 2 for 3 ad coins twice; 3 for 100.
    virtual std::vector<devservices::WithDrawConfig> ServerTiers() const {
        return {{1, 0.3f, "0", "0", 1}, {2, 1.0f, "3,3", "0,0", 2}, {3, 5.0f, "100", "0", -1}};
    }

    // The tip, the mask and the panel manager live in the main scene.
    virtual bool WithMainScene() const { return false; }

    // Only the floating tip and the input mask, as the main scene builds them.
    void BuildTipsAndMask() {
        engine::BuildScope scope;
        auto* root = game::layout::Node("MainCanvas", nullptr, {0, 0}, game::layout::kScreen);
        auto* tipsObj = game::layout::Node("TipsView", root);
        auto* tips = tipsObj->AddComponent<game::TipsView>();
        tips->Bg = game::layout::Image("Bg", tipsObj, {0, 0}, {560, 70});
        tips->TipsText = game::layout::Label("TipsText", tipsObj, {0, 0}, {540, 60});
        auto* maskObj = game::layout::Node("Mask", root);
        maskObj->AddComponent<game::Mask>()->MaskImage =
            game::layout::Image("MaskImage", maskObj, {0, 0}, game::layout::kScreen)->gameObject();
    }
    // The text of the last floating tip.
    std::string TipText() const { return game::TipsView::Instance()->TipsText->text; }

    game::PlayerData& Player() { return game::DataManager::Instance()->PlayerData(); }

    // Steps frames until pred holds; the services' answers are waited for in
    // wall time with the game's time standing still (TestWorld::AwaitAnswers).
    bool Await(const std::function<bool()>& pred, float maxSeconds = 5.f) {
        return world.AwaitAnswers(pred, maxSeconds);
    }
    // Steps until no transfer is running (late answers included), then a frame more.
    void Settle() {
        Await([] { return engine::WebRequests::ActiveCount() == 0; });
        world.Step();
    }

    // Opens a session for the player of the save store.
    void ConnectNow() {
        bool done = false, ok = false;
        net->Connect(Player().GUID, [&](bool success) {
            done = true;
            ok = success;
        });
        ASSERT_TRUE(Await([&] { return done; }));
        ASSERT_TRUE(ok);
    }

    // Binds the player's WeChat account on the server (the ids the desktop host
    // answers); only a bound player is paid.
    void BindNow() {
        Player().OpenId = "desktop-open-id";
        Player().UserId = "desktop-user-id";
        game::WeChatUtil::Instance()->BindWeChat();
        ASSERT_TRUE(Await([&] { return Player().BindWeChat; }));
    }

    // Reports n completed normal videos, each worth one ad coin on the server.
    // Reports n watched videos, each a video and a cool-down after the last, as
    // the services accept them.
    void WatchVideos(int n) {
        for (int i = 0; i < n; ++i) {
            world.clock().Advance(3);
            sdk->ExeWatchVideo(game::AAdInfo{}, game::SyncAdType::Normal);
            Await([&] { return net->PendingRequests() == 0; });
        }
    }

    testsupport::TestWorld world;
    testsupport::TempDir dataDir_;
    devservices::DevServices services_;
    devservices::DevServicesUrls urls_;
    game::GameSettings savedSettings_;
    std::shared_ptr<hosts::DesktopHost> host;
    game::NetWork* net = nullptr;
    game::SDKManager* sdk = nullptr;
};

}  // namespace platformtest
