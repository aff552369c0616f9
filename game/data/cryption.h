#pragma once
// Text ciphers: AES-ECB-PKCS#7 over UTF-8 text with Base64 output (Cryption), a
// pass-through (NoCryption), and the shared network cipher (AES) under the network
// key of the settings file.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

// A text that cannot be deciphered (not Base64, wrong key or padding) or a key of a
// length AES does not take.
class CryptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ICryption {
public:
    virtual ~ICryption() = default;
    virtual std::string ConductEncryption(std::string_view input) const = 0;
    // Throws CryptionError when the input cannot be deciphered.
    virtual std::string ConductDecrypt(std::string_view input) const = 0;
};

// AES in ECB mode with PKCS#7 padding; the key is the UTF-8 bytes of the key text
// (16 characters give AES-128, 32 give AES-256). Cipher text is standard Base64.
class Cryption : public ICryption {
public:
    // Throws CryptionError when the key is not 16 or 32 bytes long.
    explicit Cryption(std::string key);
    std::string ConductEncryption(std::string_view input) const override;
    std::string ConductDecrypt(std::string_view input) const override;

private:
    std::string _key;
};

class NoCryption : public ICryption {
public:
    std::string ConductEncryption(std::string_view input) const override {
        return std::string(input);
    }
    std::string ConductDecrypt(std::string_view input) const override { return std::string(input); }
};

// The cipher shared with the game server and the host layer, under the network key.
class AES {
public:
    static std::string Encrypt(std::string_view input);
    // Throws CryptionError when the input cannot be deciphered.
    static std::string Decrypt(std::string_view input);

private:
    static const Cryption& Instance();
};

}  // namespace game
