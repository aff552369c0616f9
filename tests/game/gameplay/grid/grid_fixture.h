/*
 * Sets up everything the grid tests share: a running main scene with chance events switched off,
 * and helpers to fill cells, move the pointer, read the stored record and see what panels were
 * opened with. SetUp prepares host, sound, tables, services and player record but builds no scene,
 * so a test can change the record first and then call StartMainScene. That call swaps in the
 * recording panels, runs one step and sets grid, which is null until then. Helpers such as Put act
 * on the live cells, while Saved reads back what was really written.
 */
#pragma once
// The main scene with the merge grid on the boot services and the desktop
// host, tables of the test's choosing, the reward panels recording what they
// were opened with, and the sounds played.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "engine/host/host_bridge.h"
#include "engine/io/prefs.h"
#include "engine/ui/event_system.h"
#include "game/data/data_hooks.h"
#include "game/data/data_manager.h"
#include "game/foundation/config.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/config_tbl.h"
#include "game/foundation/tables/hero_tbl.h"
#include "game/gameplay/grid/package_grid.h"
#include "game/gameplay/grid/package_item.h"
#include "game/gameplay/grid/package_item_container.h"
#include "game/gameplay/grid/reward_types.h"
#include "game/platform/sdk_manager.h"
#include "game/scenes/main_scene.h"
#include "game/scenes/services.h"
#include "game/ui/ui_manager.h"
#include "hosts/desktop/desktop_host.h"
#include "tests/support/test_world.h"

namespace gridtest {

using game::ItemType;

// A panel that keeps the arguments of every opening.
class RecordingPanel : public game::UIBase {
public:
    // Holds copies of the arguments, oldest first. The list grows until a test clears it.
    std::vector<game::UIArgs> openings;
    void OnEnter(const game::UIArgs& args) override { openings.push_back(args); }
};

// Names of the clips started, in order.
class SoundLog : public engine::AudioBackend {
public:
    std::vector<std::string> played;
    // Both ways of starting a sound go into the same list, so a test need not know which one the
    // game used.
    void OnPlay(const engine::AudioSource&, const engine::AudioClip& clip) override {
        played.push_back(clip.name);
    }
    void OnPlayOneShot(const engine::AudioSource&, const engine::AudioClip& clip, float) override {
        played.push_back(clip.name);
    }
};

// Base of the grid tests. A derived SetUp has to call this one before it starts the scene.
class GridFixture : public ::testing::Test {
protected:
    // Valid cell indices run from 0 to 11.
    static constexpr int kCells = 12;

    void SetUp() override {
        game::DataHooks::Reset();
        host = std::make_shared<hosts::DesktopHost>();
        // Host and sound backend are in place before the services are built, so that whatever runs
        // from there on already finds them.
        engine::HostBridge::SetHost(host);
        sounds = std::make_shared<SoundLog>();
        engine::Audio::SetBackend(sounds);
        game::TableManager::Init();
        game::BuildServices();
        game::DataManager::Instance()->Init();
        // The container is reached through a shared instance, so its queue is emptied to make the
        // boxes a test counts its own.
        game::PackageItemContainer::Instance()->boxQueue.clear();
        // No ads, cash popups or energy gifts unless a test asks for them.
        for (auto& row : Heroes()) {
            // row is a reference into the loaded table, so the change holds for the game code as
            // well.
            row.BuyFSAdRate = 0;
            row.MergeFSAdPro = 0;
            row.MergeRedPocketPro = 0;
        }
        SetConfig("FreeEnergy", "-1");
        game::PlayerData& p = Player();
        p.InGuide = false;
        p.Energy = 20;
    }

    void TearDown() override {
        engine::HostBridge::SetHost(nullptr);
        engine::Audio::Reset();
        game::DataHooks::Reset();
    }

    // Builds the main scene and lets the grid start.
    void StartMainScene() {
        {
            engine::BuildScope scope;
            game::BuildMainScene();
            RecordPanels();
        }
        world.Step();
        // The battle rests, so that the money seen is the grid's own.
        if (auto* field = engine::GameObject::Find("MainCanvas/BattleField"))
            field->SetActive(false);
        // Anything opened during the first step is closed, so a panel seen later was opened by the
        // test's own action.
        CloseAllPanels();
        grid = game::PackageGrid::Instance();
        ASSERT_NE(grid, nullptr);
    }

    // --- tables
    static std::vector<game::HeroConfig>& Heroes() {
        return game::TableManager::GetTable<game::HeroTbl>()->list;
    }
    // Levels count from 1 and rows from 0, so HeroRow(8) is the eighth row, at index 7. The rows
    // must be in level order, and at() throws for a level outside the table.
    static game::HeroConfig& HeroRow(int level) { return Heroes().at(level - 1); }
    static void SetConfig(const std::string& key, const std::string& value) {
        // Changes the first row with this key and stops. An unknown key fails the test, so a
        // misspelt name can't pass unnoticed; FAIL() returns without a value and therefore needs a
        // void function.
        for (auto& row : game::TableManager::GetTable<game::ConfigTbl>()->list)
            if (row.key == key) {
                row.value = value;
                return;
            }
        FAIL() << "no setting " << key;
    }

    // --- state
    static game::PlayerData& Player() { return game::DataManager::Instance()->PlayerData(); }
    static game::PackageItemContainer& Container() {
        return *game::PackageItemContainer::Instance();
    }
    static game::PackageItem& Cell(int index) {
        game::PackageItem* cell = Container().GetItemByIndex(index);
        EXPECT_NE(cell, nullptr) << "cell " << index;
        return *cell;
    }
    // Puts a kind straight into cells (no write-back).
    static void Put(int index, ItemType type, int level = 0) { Cell(index).Init(type, level, 0); }
    static void PutHero(int index, int level) { Put(index, ItemType::Item, level); }
    static void FillAll(int level) {
        // The level goes up by one per cell, so no two heroes match: FillAll(1) gives levels 1 to
        // 12.
        for (int i = 0; i < kCells; ++i) Put(i, ItemType::Item, level + i);
    }

    // The player record as the save store holds it now.
    static game::PlayerData Saved() {
        // Takes the stored text through the game's own steps, decrypting and then parsing it. If
        // parsing fails, the test is marked as failed and goes on with a default record.
        std::string stored = engine::PlayerPrefs::GetString(game::DataManager::PlayerKey);
        std::string json =
            game::DataManager::DecryptRecord(*game::DataManager::CreateSaveCipher(), stored);
        auto record = engine::json::Read<game::PlayerData>(json);
        EXPECT_TRUE(record.has_value());
        return record.value_or(game::PlayerData{});
    }
    // The saved content of a cell: the first record of that index.
    static game::ItemData SavedCell(const game::PlayerData& record, int index) {
        // Taking the first match agrees with the write-back, which updates the first record of a
        // cell, whereas a restore lets the last one win.
        for (const auto& r : record.ItemDatas)
            if (r.index == index) return r.itemData;
        ADD_FAILURE() << "no saved record of cell " << index;
        return {};
    }

    // --- pointer
    static std::string CellPath(int index) { return "PackageGrid/" + std::to_string(index); }
    static glm::vec2 CentreOf(const std::string& path) {
        engine::GameObject* o = engine::GameObject::Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->transform().WorldRect().center() : glm::vec2(0.f);
    }
    void DragCell(int from, int to) { world.Drag(CellPath(from), CellPath(to)); }
    // For targets that aren't cells, or for points off a cell's centre; DragCell covers the plain
    // case.
    static void DragTo(int from, glm::vec2 point) {
        engine::EventSystem::Drag(CentreOf(CellPath(from)), point);
    }
    // Past the pause between two drags.
    void WaitDragInterval() { world.RunSeconds(game::PackageGrid::DragInterval + 0.05f); }

    // --- panels
    static std::string CurrentPanel() {
        auto* ui = game::UIManager::Instance();
        // An empty string means that no panel is open.
        return ui && ui->CurrentUI() ? ui->CurrentUI()->gameObject()->name() : std::string();
    }
    RecordingPanel& Panel(const std::string& name) {
        // count() comes first because recorded[name] alone would insert a null entry for an
        // unknown name.
        RecordingPanel* panel = recorded.count(name) ? recorded[name] : nullptr;
        EXPECT_NE(panel, nullptr) << name;
        static RecordingPanel none;
        return panel ? *panel : none;
    }
    // The reference points into the panel's list, so it holds only until that list grows or is
    // cleared. Copy the arguments to keep them longer.
    const game::UIArgs& LastOpening(const std::string& name) {
        static const game::UIArgs empty;
        auto& openings = Panel(name).openings;
        EXPECT_FALSE(openings.empty()) << name << " was not opened";
        return openings.empty() ? empty : openings.back();
    }
    static void CloseAllPanels() {
        if (auto* ui = game::UIManager::Instance()) ui->ReturnHome();
    }
    static std::string Text(const std::string& key) {
        return game::LocalizationManager::Instance()->GetString(key);
    }

    // As a member, the world exists before SetUp runs and is destroyed after TearDown.
    testsupport::TestWorld world;
    std::shared_ptr<hosts::DesktopHost> host;
    std::shared_ptr<SoundLog> sounds;
    game::PackageGrid* grid = nullptr;
    std::map<std::string, RecordingPanel*> recorded;

private:
    // The reward panels of the scene record their openings instead (done
    // before the panel manager registers them).
    void RecordPanels() {
        // Panels with other names keep their real behaviour.
        static const std::set<std::string> names = {"ui_getmoney", "ui_reward", "ui_getFreeEnergy",
                                                    "ui_tipsView"};
        engine::GameObject* managerObj = engine::GameObject::Find("MainCanvas/UIManager");
        ASSERT_NE(managerObj, nullptr);
        auto* manager = managerObj->GetComponent<game::UIManager>();
        // ui is a reference to the list entry, so assigning to it below replaces the panel in the
        // manager's own list.
        for (game::UIBase*& ui : manager->AllUI) {
            const std::string& name = ui->gameObject()->name();
            if (!names.count(name)) continue;
            // The recorder sits on the same object as the real panel, so CurrentPanel still
            // reports the familiar name.
            auto* panel = ui->gameObject()->AddComponent<RecordingPanel>();
            recorded[name] = panel;
            ui = panel;
        }
    }
};

// Reads one panel argument as exactly type T. The pointer form of any_cast gives null instead of
// throwing, and there is no conversion: an int asked for as int64_t fails the test and yields T{}.
template <class T>
T Arg(const game::UIArgs& args, size_t i) {
    EXPECT_LT(i, args.size());
    const T* v = i < args.size() ? std::any_cast<T>(&args[i]) : nullptr;
    EXPECT_NE(v, nullptr) << "argument " << i << " is of another type";
    return v ? *v : T{};
}

}  // namespace gridtest
