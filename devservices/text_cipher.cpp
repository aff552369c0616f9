/*
 * Turns text into the Base64 of its AES ciphertext and back, and draws random alphanumeric
 * strings.
 */
#include "devservices/text_cipher.h"

#include "engine/crypto/crypto.h"

namespace devservices {

std::string Encipher(std::string_view plain, std::string_view key) {
    std::optional<std::string> cipher = engine::crypto::AesEcbEncrypt(plain, key);
    return cipher ? engine::crypto::Base64Encode(*cipher) : std::string();
}

// Undoes the steps of Encipher in reverse, Base64 before AES; a failure in either one comes back
// as nullopt.
std::optional<std::string> Decipher(std::string_view text, std::string_view key) {
    std::optional<std::string> bytes = engine::crypto::Base64Decode(text);
    if (!bytes) return std::nullopt;
    return engine::crypto::AesEcbDecrypt(*bytes, key);
}

std::string RandomAlphanumeric(size_t n) {
    static constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    out.reserve(n);
    // Rejected bytes can leave a batch short, so further batches are drawn until n characters
    // stand; n of 0 draws none.
    while (out.size() < n) {
        for (unsigned char byte : engine::crypto::SecureRandomBytes(n)) {
            // 248 = 4 * 62: rejecting the rest keeps every character equally likely.
            if (byte < 248 && out.size() < n) out.push_back(kAlphabet[byte % kAlphabet.size()]);
        }
    }
    return out;
}

}  // namespace devservices
