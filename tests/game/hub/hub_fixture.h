#pragma once
// The main scene (grid, battle field, hub and every panel) on the boot
// services and the desktop host, with the economy chances that would show
// ads at random switched off, and helpers for panels and settings.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/host/host_bridge.h"
#include "game/data/data_hooks.h"
#include "game/data/data_manager.h"
#include "game/foundation/game_time.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/config_tbl.h"
#include "game/foundation/tables/hero_tbl.h"
#include "game/gameplay/battle/battle_manager.h"
#include "game/gameplay/hub/main_page.h"
#include "game/platform/sdk_manager.h"
#include "game/scenes/main_scene.h"
#include "game/scenes/services.h"
#include "game/ui/ui_manager.h"
#include "hosts/desktop/desktop_host.h"
#include "tests/support/test_world.h"

namespace hubtest {

class HubFixture : public ::testing::Test {
protected:
    static constexpr double kVideoSeconds = 1.0;

    void SetUp() override {
        // Each test is a session of its own: no server time heard by an earlier one.
        game::GameTime::Forget();
        game::DataHooks::Reset();
        host = std::make_shared<hosts::DesktopHost>();
        host->settings().videoSeconds = kVideoSeconds;
        engine::HostBridge::SetHost(host);
        game::TableManager::Init();
        game::BuildServices();
        game::DataManager::Instance()->Init();
        if (startInAudit) {
            // As the boot does: the audit flag, then the audit table set.
            sdk()->SetInAudit(true);
            game::TableManager::Init();
        }
        for (auto& row : game::TableManager::GetTable<game::HeroTbl>()->list) {
            row.BuyFSAdRate = 0;
            row.MergeFSAdPro = 0;
            row.MergeRedPocketPro = 0;
            row.LittleRedPocketPro = 0;
            row.GetIntAdPro = 0;
        }
        SetConfig("FreeEnergy", "-1");
        Player().InGuide = startInGuide;
        {
            engine::BuildScope scope;
            game::BuildMainScene();
        }
        world.Step();
        firstPanel = CurrentPanel();
        // The bonus panel offered on entry.
        ui()->ReturnHome();
        // Kills pay money of their own; these tests count only the hub's credits.
        if (auto* battle = game::BattleManager::Instance()) battle->gameObject()->SetActive(false);
        hub = game::MainPage::Instance();
        ASSERT_NE(hub, nullptr);
    }

    void TearDown() override {
        engine::HostBridge::SetHost(nullptr);
        game::DataHooks::Reset();
    }

    static game::PlayerData& Player() { return game::DataManager::Instance()->PlayerData(); }
    static game::UIManager* ui() { return game::UIManager::Instance(); }
    static game::SDKManager* sdk() { return game::SDKManager::Instance(); }

    static std::string CurrentPanel() {
        auto* current = ui()->CurrentUI();
        return current ? current->gameObject()->name() : std::string();
    }
    template <class T>
    static T* Current() {
        return ui()->CurrentUI() ? dynamic_cast<T*>(ui()->CurrentUI()) : nullptr;
    }
    static bool Shown(const engine::Component* c) {
        return c && c->gameObject()->activeInHierarchy();
    }
    static bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }

    static void SetConfig(const std::string& key, const std::string& value) {
        for (auto& row : game::TableManager::GetTable<game::ConfigTbl>()->list)
            if (row.key == key) {
                row.value = value;
                return;
            }
        game::TableManager::GetTable<game::ConfigTbl>()->list.push_back({key, value, ""});
    }
    static game::HeroConfig& HeroRow(int level) {
        return game::TableManager::GetTable<game::HeroTbl>()->list.at(
            static_cast<size_t>(level - 1));
    }

    // Lets a rewarded video of the desktop host run to its end.
    void WatchVideo() { world.RunSeconds(static_cast<float>(kVideoSeconds) + 0.2f); }
    // Past the feed ad's delay, when the popups reveal their close buttons.
    void PastFeedAdDelay() { world.RunSeconds(2.6f); }

    testsupport::TestWorld world;
    std::shared_ptr<hosts::DesktopHost> host;
    game::MainPage* hub = nullptr;
    std::string firstPanel;     // the panel shown after the first frame
    bool startInAudit = false;  // set before SetUp: audit mode from the start
    bool startInGuide = false;  // set before SetUp: a new player's guide runs
};

}  // namespace hubtest
