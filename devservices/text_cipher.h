#pragma once
// The text cipher the game shares with its servers: the Base64 text of the
// UTF-8 bytes enciphered with AES (ECB, PKCS#7) under the UTF-8 bytes of a key.
#include <optional>
#include <string>
#include <string_view>

namespace devservices {

// Empty for a key of a length AES does not take.
std::string Encipher(std::string_view plain, std::string_view key);
// Nothing when the text is not Base64 or does not decipher under the key.
std::optional<std::string> Decipher(std::string_view text, std::string_view key);

// n characters of [A-Za-z0-9] from the secure random source.
std::string RandomAlphanumeric(size_t n);

}  // namespace devservices
