/*
 * Gives each data test a fresh world in which the hooks are reset, the tables are loaded and the
 * settings table is swapped for a small one, while four hooks write what they receive into the
 * vectors below. The save store is created by the first Data() call, so a test can still change
 * stored text, tables or hooks before any record is loaded. After that Data() loads again on each
 * call, whereas Data(false) and Player() only reach the record in memory. Changes that are not
 * saved are therefore at stake in the next plain Data().
 */
#pragma once
// A headless world with a save store, tables of the test's choosing, and the hooks
// into later subsystems recorded instead of performed.
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/io/prefs.h"
#include "engine/sys/date_time.h"
#include "game/data/data_hooks.h"
#include "game/data/data_manager.h"
#include "game/foundation/table_manager.h"
#include "tests/support/test_world.h"

namespace datatest {

inline engine::DateTime At(int y, int mo, int d, int h = 9, int mi = 0, int s = 0) {
    return engine::DateTime::FromParts(y, mo, d, h, mi, s);
}

class DataFixture : public ::testing::Test {
protected:
    // The order matters: Reset would wipe recorders installed before it, and Init loads the tables
    // that SetConfig then replaces.
    void SetUp() override {
        game::DataHooks::Reset();
        game::TableManager::Init();
        SetConfig({});
        game::DataHooks::ShowTipByKey = [this](const std::string& key) { tips.push_back(key); };
        game::DataHooks::ShowUI = [this](const std::string& name,
                                         const std::vector<std::any>& args) {
            panels.emplace_back(name, args);
        };
        game::DataHooks::LevelUp = [this](int level) { levelUps.push_back(level); };
        game::DataHooks::GetRedPocket = [this](float money) { redPockets.push_back(money); };
    }
    // The recorders capture this fixture, so they must be gone before it is destroyed.
    void TearDown() override { game::DataHooks::Reset(); }

    // The settings table: a base set of the keys the save store needs, with overrides.
    void SetConfig(const std::map<std::string, std::string>& overrides) {
        std::map<std::string, std::string> rows = {
            {"MaxEnergy", "100"},   {"CreateEnergyTime", "300"}, {"ADCD", "3"},
            {"LevelUpExp_1", "10"}, {"LevelUpExp_2", "5"},       {"LevelUpExp_3", "2"},
            {"LevelUpExp_4", "10"}, {"LevelUpExp_5", "3"},       {"LevelUpExp_6", "3"},
            {"LevelUpExp_7", "5"},  {"YuanbaoTotalCount", "30"},
        };
        // Each call starts from the base rows again, so overrides from an earlier call do not
        // carry over.
        for (const auto& [k, v] : overrides) rows[k] = v;
        std::string json = "[";
        for (const auto& [k, v] : rows) {
            if (json.size() > 1) json += ",";
            json += "{\"key\":\"" + k + "\",\"value\":\"" + v + "\"}";
        }
        SetTable("Config", json + "]");
    }

    static void SetTable(const std::string& name, const std::string& json) {
        game::TableManager::RefreshTbl(name, json);
    }

    // The save store as the start scene holds it, initialised (records loaded).
    game::DataManager& Data(bool init = true) {
        if (!data_) {
            engine::GameObject* go = engine::GameObject::Create("DataManager");
            data_ = go->AddComponent<game::DataManager>();
        }
        if (init) data_->Init();
        return *data_;
    }
    game::PlayerData& Player() { return Data(false).PlayerData(); }

    static std::string Stored(const char* key = game::DataManager::PlayerKey) {
        return engine::PlayerPrefs::GetString(key);
    }

    testsupport::TestWorld world;
    std::vector<std::string> tips;
    std::vector<std::pair<std::string, std::vector<std::any>>> panels;
    std::vector<int> levelUps;
    std::vector<float> redPockets;

private:
    game::DataManager* data_ = nullptr;
};

}  // namespace datatest
