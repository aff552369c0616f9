#pragma once
// Sets members of the player record stored in a data folder, as play would
// have, while no game runs on it (a program test's prepared save).
#include <gtest/gtest.h>

#include <string>

#include "engine/io/json.h"
#include "engine/io/prefs.h"
#include "game/data/data_manager.h"
#include "game/foundation/game_settings.h"
#include "tests/game/frontend/game_run.h"

namespace frontend {

inline void SetStoredMembers(const std::string& dataDir, const engine::json::Json& members) {
    ASSERT_TRUE(game::GameSettings::LoadFromText(ReadText(std::string(PROJECT_ASSETS_DIR) + "/settings.json")));
    auto cipher = game::DataManager::CreateSaveCipher();
    engine::PlayerPrefs::Open(dataDir);
    std::string stored = engine::PlayerPrefs::GetString(game::DataManager::PlayerKey);
    ASSERT_FALSE(stored.empty());
    auto record = engine::json::Json::parse(game::DataManager::DecryptRecord(*cipher, stored));
    for (const auto& [name, value] : members.items()) record[name] = value;
    ASSERT_TRUE(engine::PlayerPrefs::SetString(game::DataManager::PlayerKey,
                                               game::DataManager::EncryptRecord(*cipher, record.dump())));
    ASSERT_TRUE(engine::PlayerPrefs::Flush());
    engine::PlayerPrefs::Close();
}

}  // namespace frontend
