/*
 * Turns text into the Base64 form of its AES cipher and back, throwing CryptionError at whichever
 * step fails. The static AES calls share one Cryption, made from the network key in force and
 * replaced when that key changes.
 */
#include "game/data/cryption.h"

#include "engine/crypto/crypto.h"
#include "game/foundation/game_settings.h"

namespace game {

Cryption::Cryption(std::string key) : _key(std::move(key)) {
    // Counts bytes, so a key text with non-ASCII characters is longer here than its number of
    // characters.
    if (_key.size() != 16 && _key.size() != 32)
        throw CryptionError("cipher key must be 16 or 32 bytes, got " +
                            std::to_string(_key.size()));
}

std::string Cryption::ConductEncryption(std::string_view input) const {
    std::optional<std::string> cipher = engine::crypto::AesEcbEncrypt(input, _key);
    if (!cipher) throw CryptionError("encryption failed");
    return engine::crypto::Base64Encode(*cipher);
}

std::string Cryption::ConductDecrypt(std::string_view input) const {
    std::optional<std::string> cipher = engine::crypto::Base64Decode(input);
    if (!cipher) throw CryptionError("the text is not valid Base64");
    std::optional<std::string> plain = engine::crypto::AesEcbDecrypt(*cipher, _key);
    if (!plain)
        throw CryptionError("the text does not decipher under the key (bad length or padding)");
    return *plain;
}

const Cryption& AES::Instance() {
    // Built on first use, after the settings file has been read, and again if the
    // settings in force name another key.
    static std::unique_ptr<Cryption> cryption;
    static std::string key;
    const std::string& current = GameSettings::Current().NetworkKey;
    // A key of a wrong length throws in the constructor, before either static is assigned, so the
    // next call compares and tries again.
    if (!cryption || key != current) {
        cryption = std::make_unique<Cryption>(current);
        key = current;
    }
    return *cryption;
}

std::string AES::Encrypt(std::string_view input) {
    return Instance().ConductEncryption(input);
}

std::string AES::Decrypt(std::string_view input) {
    return Instance().ConductDecrypt(input);
}

}  // namespace game
