#pragma once
// The real boot against the dev services over loopback: a headless world, the
// dev services in-process on a free port with their own store, the desktop
// host, the game's scenes and the start scene loaded. Tests press the start
// button and answer the forms as a player would.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "devservices/dev_services.h"
#include "devservices/id_card.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/host/host_bridge.h"
#include "engine/io/prefs.h"
#include "engine/net/web_request.h"
#include "engine/sys/device.h"
#include "engine/ui/event_system.h"
#include "game/app_entry.h"
#include "game/boot/start_page.h"
#include "game/foundation/game_settings.h"
#include "game/foundation/localization_manager.h"
#include "game/platform/sdk_manager.h"
#include "hosts/desktop/desktop_host.h"
#include "tests/support/test_world.h"

namespace boottest {

inline const std::string kAppSecret = "secret-of-the-boot-tests";

// A valid identity number of someone born on that day.
inline std::string Card(int year, int month, int day) {
    char first17[18];
    std::snprintf(first17, sizeof first17, "110105%04d%02d%02d123", year, month, day);
    return std::string(first17) + devservices::IdCardCheckCharacter(first17);
}

class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSettings_ = game::GameSettings::Current();
        // Same version as the host's build (1), no review, the check wanted.
        version.Version = 1;
        version.Audit = 0;
        version.CheckIds = 1;
        StartServices();
    }

    // (Re)starts the services on a free port, with the network key of the
    // game's settings unless another is given, and points the game and the
    // host at them.
    void StartServices(const std::string& networkKey = "") {
        services.Stop();
        devservices::DevServicesOptions options;
        options.dataDir = (std::filesystem::path(servicesDir_.path()) / "services").string();
        options.settings.AppSecret = kAppSecret;
        // The services keep the game's time: request times and video intervals agree.
        options.clock = world.sharedClock();
        options.networkKey = networkKey;
        std::string error;
        auto urls = services.Start(options, &error);
        ASSERT_TRUE(urls) << error;
        services.SetVersion(version);

        game::GameSettings settings = savedSettings_;
        settings.GameServerUrl = urls->gameServer;
        settings.RealNameUrl = urls->realName;
        settings.IpServiceUrl = urls->ipService;
        game::GameSettings::Set(settings);
        hostSettings.versionUrl = urls->version;
    }

    void TearDown() override {
        engine::WebRequests::AbortAll();
        engine::World::Reset();
        engine::HostBridge::SetHost(nullptr);
        game::GameSettings::Set(savedSettings_);
        services.Stop();
    }

    // Starts the game: the host with hostSettings, the scenes, the start scene
    // and its first frame (the start steps).
    void Launch() {
        host = std::make_shared<hosts::DesktopHost>(hostSettings);
        engine::HostBridge::SetHost(host);
        game::RegisterScenes();
        engine::World::LoadSceneNow("start");
        world.Step();
        engine::GameObject* obj = world.Find("StartPage");
        page = obj ? obj->GetComponent<game::StartPage>() : nullptr;
        ASSERT_NE(page, nullptr);
    }

    // Ends this run and starts the game again on the same data directory, as a
    // player closing and reopening it would.
    void Relaunch() {
        engine::WebRequests::AbortAll();
        engine::World::Reset();
        engine::HostBridge::Reset();
        engine::EventSystem::Reset();
        engine::Device::ResetQuit();
        engine::PlayerPrefs::Close();
        engine::Engine::Install();
        engine::PlayerPrefs::Open(world.dataDir());
        world.log().Clear();
        page = nullptr;
        Launch();
    }

    // Steps frames until pred holds. Request time-outs count game time and the
    // loopback services answer in wall time: their answers are waited for with
    // the game's time standing still (TestWorld::AwaitAnswers).
    bool Await(const std::function<bool()>& pred, float maxSeconds = 10.f) {
        return world.AwaitAnswers(pred, maxSeconds);
    }

    // Waits for a line of the log (the services log what they received).
    bool AwaitLog(const std::string& text) {
        return Await([&] { return world.log().Contains(text); });
    }

    void PressStart() { ASSERT_TRUE(world.Click("StartBtn")); }

    bool InMainScene() const { return engine::World::ActiveScene() == "main"; }
    bool AwaitMainScene() {
        return Await([&] { return InMainScene(); });
    }

    static bool Shown(const std::string& name) {
        engine::GameObject* obj = engine::GameObject::Find(name);
        return obj && obj->activeInHierarchy();
    }
    bool AwaitTip() {
        return Await([] { return Shown("TipsObj"); });
    }
    bool AwaitForm() {
        return Await([] { return Shown("idPanel"); });
    }
    // The text of the tip box.
    std::string TipText() const { return page->Tips->text; }
    static std::string Localized(const std::string& key) {
        return game::LocalizationManager::Instance()->GetString(key);
    }

    // The tip's OK ends the program with the status of a refused run (and
    // nothing ended it before).
    void ExpectOkEndsTheProgram() {
        EXPECT_FALSE(engine::Device::QuitRequested());
        ASSERT_TRUE(world.Click("SureTipBtn"));
        EXPECT_TRUE(engine::Device::QuitRequested());
        EXPECT_EQ(engine::Device::ExitCode(), game::SDKManager::kGameQuitStatus);
    }

    // Types into the form and submits it through the event system.
    void SubmitForm(const std::string& name, const std::string& idCard) {
        ASSERT_TRUE(world.Click("txtName"));
        engine::EventSystem::TypeText(name);
        ASSERT_TRUE(world.Click("txtId"));
        engine::EventSystem::TypeText(idCard);
        ASSERT_TRUE(world.Click("btnSure"));
    }

    // GET answers the game received (version, table bundle, IP), as logged.
    int Downloads() { return world.log().Count("downloadHandler.text:"); }

    testsupport::TestWorld world;
    testsupport::TempDir servicesDir_;
    devservices::DevServices services;
    devservices::VersionSettings version;
    hosts::DesktopHostSettings hostSettings;
    std::shared_ptr<hosts::DesktopHost> host;
    game::StartPage* page = nullptr;

private:
    game::GameSettings savedSettings_;
};

}  // namespace boottest
