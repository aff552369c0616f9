#pragma once
// The battle field alone (no grid, no hub) on the boot services, with tables
// of the test's choosing, the sounds played, and helpers to spawn and place
// enemies and heroes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/host/host_bridge.h"
#include "engine/io/prefs.h"
#include "game/data/data_hooks.h"
#include "game/data/data_manager.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/config_tbl.h"
#include "game/foundation/tables/enemy_tbl.h"
#include "game/foundation/tables/hero_tbl.h"
#include "game/foundation/tables/level_tbl.h"
#include "game/gameplay/battle/battle_field_layout.h"
#include "game/gameplay/battle/battle_manager.h"
#include "game/gameplay/battle/bullet.h"
#include "game/gameplay/battle/bullet_pool.h"
#include "game/gameplay/battle/enemy.h"
#include "game/gameplay/battle/hero.h"
#include "game/scenes/services.h"
#include "game/ui/layout.h"
#include "hosts/desktop/desktop_host.h"
#include "tests/game/gameplay/grid/grid_fixture.h"
#include "tests/support/test_world.h"

namespace battletest {

using gridtest::SoundLog;

// How often a clip was started.
inline int Count(const SoundLog& log, const std::string& name) {
    int n = 0;
    for (const auto& played : log.played) n += played == name;
    return n;
}

class BattleFixture : public ::testing::Test {
protected:
    // A level id the tests fill with their own groups (not a boss level).
    static constexpr int kLevel = 7;

    void SetUp() override {
        game::DataHooks::Reset();
        host = std::make_shared<hosts::DesktopHost>();
        engine::HostBridge::SetHost(host);
        sounds = std::make_shared<SoundLog>();
        engine::Audio::SetBackend(sounds);
        game::TableManager::Init();
        game::BuildServices();
        game::DataManager::Instance()->Init();
        Player().InGuide = false;
        // Nothing spawns unless a test says what.
        Levels().clear();
    }

    void TearDown() override {
        engine::HostBridge::SetHost(nullptr);
        engine::Audio::Reset();
        game::DataHooks::Reset();
    }

    // Builds the field and lets the battle start (at the player's GameLevel).
    void StartField() {
        {
            engine::BuildScope scope;
            root = game::layout::Node("Root", nullptr, {0, 0}, game::layout::kScreen);
            game::BuildBattleField(root);
        }
        battle = game::BattleManager::Instance();
        pool = game::BulletPool::Instance();
        ASSERT_NE(battle, nullptr);
        ASSERT_NE(pool, nullptr);
        world.Step();
    }

    // --- tables
    template <class T>
    static std::vector<typename T::Record>& Rows() {
        return game::TableManager::GetTable<T>()->list;
    }
    static std::vector<game::LevelConfig>& Levels() { return Rows<game::LevelTbl>(); }
    static game::LevelConfig Group(int id, int type, int num, int level) {
        game::LevelConfig row;
        row.id = id;
        row.type = type;
        row.num = num;
        row.level = level;
        return row;
    }
    static game::EnemyConfig& EnemyRow(int type) {
        for (auto& row : Rows<game::EnemyTbl>())
            if (row.type == type) return row;
        ADD_FAILURE() << "no enemy type " << type;
        return Rows<game::EnemyTbl>().front();
    }
    static game::HeroConfig& HeroRow(int level) { return Rows<game::HeroTbl>().at(level - 1); }
    static void SetConfig(const std::string& key, const std::string& value) {
        for (auto& row : Rows<game::ConfigTbl>())
            if (row.key == key) {
                row.value = value;
                return;
            }
        FAIL() << "no setting " << key;
    }

    // --- state
    static game::PlayerData& Player() { return game::DataManager::Instance()->PlayerData(); }
    // The player record as the save store holds it now.
    static game::PlayerData Saved() {
        std::string stored = engine::PlayerPrefs::GetString(game::DataManager::PlayerKey);
        std::string json =
            game::DataManager::DecryptRecord(*game::DataManager::CreateSaveCipher(), stored);
        return engine::json::Read<game::PlayerData>(json).value_or(game::PlayerData{});
    }

    // --- road and enemies
    // Moves the waypoints to these world points (the road keeps its count).
    void SetRoad(const std::vector<glm::vec2>& points) {
        ASSERT_EQ(points.size(), battle->Roads.size());
        for (size_t i = 0; i < points.size(); ++i)
            battle->Roads[i]->transform().SetPosition(points[i]);
    }
    // Shortens the road to its first count waypoints.
    void KeepWaypoints(size_t count) { battle->Roads.resize(count); }

    // Spawns one enemy of that kind and level at once (a private level of one group).
    game::Enemy* Spawn(int type = 1, int level = 1) {
        Levels().push_back(Group(kLevel, type, 1, level));
        battle->StartLevel(kLevel);
        std::erase_if(Levels(), [](const game::LevelConfig& r) { return r.id == kLevel; });
        engine::GameObject* newest = battle->EnemyContent->transform().GetChild(0);
        return newest ? newest->GetComponent<game::Enemy>() : nullptr;
    }
    // Spawns and lets it start walking, then puts it at a world point.
    game::Enemy* Walking(glm::vec2 at, int type = 1, int level = 1) {
        game::Enemy* enemy = Spawn(type, level);
        world.Step();
        enemy->transform().SetPosition(at);
        return enemy;
    }
    static glm::vec2 At(const engine::GameObject* obj) {
        return glm::vec2(obj->transform().position());
    }

    // --- heroes
    game::Hero* HeroSlot(int index) { return battle->HeroList.at(static_cast<size_t>(index)); }

    testsupport::TestWorld world;
    std::shared_ptr<hosts::DesktopHost> host;
    std::shared_ptr<SoundLog> sounds;
    engine::GameObject* root = nullptr;
    game::BattleManager* battle = nullptr;
    game::BulletPool* pool = nullptr;
};

}  // namespace battletest
