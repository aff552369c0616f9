// The save loader: stored text deciphered and read as a player record, and the
// same bytes as a deciphered record's JSON.
#include "engine/io/json.h"
#include "game/data/data_manager.h"
#include "game/data/player_data.h"
#include "game/data/public_data.h"
#include "tests/reliability/fuzz/fuzz_support.h"

namespace {
std::unique_ptr<game::ICryption> gCipher;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::Prepare();
    gCipher = game::DataManager::CreateSaveCipher();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzzing::Text(data, size);
    try {
        std::string json = game::DataManager::DecryptRecord(*gCipher, text);
        (void)engine::json::Read<game::PlayerData>(json);
    } catch (const game::CryptionError&) {
    }
    if (auto record = engine::json::Read<game::PlayerData>(text)) {
        // What reads must write and read back.
        std::string again = engine::json::Write(*record);
        if (!engine::json::Read<game::PlayerData>(again)) __builtin_trap();
    }
    (void)engine::json::Read<game::PublicData>(text);
    return 0;
}
