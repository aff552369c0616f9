// The answers the game reads from outside: the game server's envelope and
// refusal, the real-name answer, the version description, the IP answer, the
// table bundle and the host's video record; and the ciphers and Base64 under them.
#include "engine/crypto/crypto.h"
#include "engine/io/json.h"
#include "game/boot/start_page.h"
#include "game/data/cryption.h"
#include "game/foundation/table_json.h"
#include "game/platform/id_authentic.h"
#include "game/platform/net_records.h"
#include "game/platform/sdk_manager.h"
#include "tests/reliability/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzzing::Text(data, size);
    (void)engine::json::Read<game::Response>(text);
    (void)engine::json::Read<game::NetError>(text);
    (void)engine::json::Read<game::CheckIDResp>(text);
    (void)engine::json::Read<game::VersionJson>(text);
    (void)engine::json::Read<game::IPInfo>(text);
    (void)engine::json::Read<game::TableJson>(text);
    (void)engine::json::Read<game::AAdInfo>(text);
    try {
        (void)game::AES::Decrypt(text);
    } catch (const game::CryptionError&) {
    }
    if (auto bytes = engine::crypto::Base64Decode(text)) {
        if (engine::crypto::Base64Encode(*bytes) != text) __builtin_trap();
        (void)engine::crypto::AesEcbDecrypt(*bytes, "0123456789abcdef");
    }
    return 0;
}
