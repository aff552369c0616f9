#pragma once
// Ciphers, digests and encodings on OpenSSL: AES-ECB with PKCS#7 padding,
// MD5, standard Base64 and the operating system's secure random source.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::crypto {

// AES in ECB mode with PKCS#7 padding. The key length picks the variant:
// 16 bytes give AES-128, 32 bytes AES-256; any other length gives nothing.
std::optional<std::string> AesEcbEncrypt(std::string_view plain, std::string_view key);
// Nothing on a bad key length, a cipher text that is not a whole number of
// blocks, or bad padding (typically a wrong key).
std::optional<std::string> AesEcbDecrypt(std::string_view cipher, std::string_view key);

// 32 lower-case hex digits.
std::string Md5Hex(std::string_view bytes);

// Standard alphabet with '=' padding, no line breaks.
std::string Base64Encode(std::string_view bytes);
// Strict: nothing on a length that is not a multiple of four, a character
// outside the alphabet (whitespace included), misplaced padding or non-zero
// bits in the last character before the padding.
std::optional<std::string> Base64Decode(std::string_view text);

// n bytes from the cryptographic random source.
std::string SecureRandomBytes(size_t n);
// Four secure random bytes read as a little-endian signed 32-bit integer.
int32_t SecureRandomInt32();

}  // namespace engine::crypto
