/*
 * Wraps OpenSSL calls so that callers pass and receive plain byte strings. Both AES functions
 * share one routine that differs only in a direction flag, and bad input gives an empty optional
 * instead of an exception. The Base64 decoder checks the text itself before OpenSSL sees it.
 * Random integers are assembled from the same byte source that serves longer requests. No state is
 * kept between calls.
 */
#include "engine/crypto/crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/random.h>

#include <algorithm>
#include <memory>

#include "engine/sys/log.h"

namespace engine::crypto {
namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The null result for any other key length is what makes the AES functions return nothing.
const EVP_CIPHER* AesEcbFor(std::string_view key) {
    if (key.size() == 16) return EVP_aes_128_ecb();
    if (key.size() == 32) return EVP_aes_256_ecb();
    return nullptr;
}

const unsigned char* Bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// One whole AES-ECB pass; padding is added (encrypt) or checked and removed
// (decrypt) by OpenSSL.
std::optional<std::string> AesEcb(std::string_view in, std::string_view key, bool encrypt) {
    const EVP_CIPHER* cipher = AesEcbFor(key);
    if (!cipher) return std::nullopt;
    constexpr size_t kBlock = 16;
    // Padding always adds at least one byte, so even an empty plain text encrypts to 16 bytes and
    // a valid cipher text is never empty.
    if (!encrypt && (in.empty() || in.size() % kBlock != 0)) return std::nullopt;
    // OpenSSL takes lengths as int, and the output may be one block longer than the input; the
    // limit keeps both within range.
    if (in.size() > static_cast<size_t>(INT32_MAX) - kBlock) return std::nullopt;

    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;
    // The initialisation vector is null because ECB mode uses none.
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, Bytes(key), nullptr, encrypt ? 1 : 0) != 1)
        return std::nullopt;

    // Padding can add up to a whole block: 16 bytes encrypt to 32.
    std::string out(in.size() + kBlock, '\0');
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    int len = 0;
    int tail = 0;
    if (EVP_CipherUpdate(ctx.get(), dst, &len, Bytes(in), static_cast<int>(in.size())) != 1)
        return std::nullopt;
    // The final call writes what Update held back and, when decrypting, fails on bad padding.
    // Encrypting 20 bytes gives 16 from Update and 16 from here, so 32 in all.
    if (EVP_CipherFinal_ex(ctx.get(), dst + len, &tail) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(len + tail));
    return out;
}

// Gives the 6-bit value of a character, or -1 outside the alphabet; '=' counts as outside, which
// exposes misplaced padding.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::optional<std::string> AesEcbEncrypt(std::string_view plain, std::string_view key) {
    return AesEcb(plain, key, true);
}

std::optional<std::string> AesEcbDecrypt(std::string_view cipher, std::string_view key) {
    return AesEcb(cipher, key, false);
}

// Returns an empty string if the digest fails, so a caller can tell failure by the length.
std::string Md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr) != 1) {
        Log::Error("MD5 digest failed");
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        // The high half of the byte comes first: 0x3f becomes "3f".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

std::string Base64Encode(std::string_view bytes) {
    // Every started group of 3 bytes takes 4 characters, and the extra one is for the terminating
    // zero that OpenSSL writes. For 4 bytes that is 9, cut back to 8 below.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), Bytes(bytes),
                            static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    // OpenSSL's block decoder skips surrounding whitespace and does not report
    // the padding, so the text is checked here first and the padding trimmed after.
    if (text.size() % 4 != 0) return std::nullopt;
    if (text.empty()) return std::string();
    size_t pad = 0;
    if (text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
    // With padding present the length is at least 4, so body is at least 2 and the last data
    // character exists.
    const size_t body = text.size() - pad;
    for (size_t i = 0; i < body; ++i) {
        if (Base64Value(text[i]) < 0) return std::nullopt;
    }
    // The bits of the last character that fall past the final byte must be zero.
    if (pad > 0) {
        int last = Base64Value(text[body - 1]);
        // With one '=' three characters carry 18 bits for 2 bytes, leaving 2 over; with two, 12
        // bits carry 1 byte, leaving 4. So "QQ==" passes (16 & 15 is 0) and "QR==" fails (17 & 15
        // is 1).
        int unused = pad == 1 ? 0x03 : 0x0f;
        if (last & unused) return std::nullopt;
    }
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()), Bytes(text),
                            static_cast<int>(text.size()));
    if (n < 0 || static_cast<size_t>(n) != out.size()) return std::nullopt;
    // OpenSSL decodes padding as zero bytes: "QQ==" yields 3 bytes, of which 1 remains.
    out.resize(out.size() - pad);
    return out;
}

// Returns only when all n bytes are filled; zero gives an empty string.
std::string SecureRandomBytes(size_t n) {
    std::string out(n, '\0');
    auto* p = reinterpret_cast<unsigned char*>(out.data());
    size_t done = 0;
    while (done < n) {
        // Chunks of at most 1 MiB keep the length within the int that RAND_bytes takes.
        size_t chunk = std::min<size_t>(n - done, 1 << 20);
        if (RAND_bytes(p + done, static_cast<int>(chunk)) == 1) {
            done += chunk;
            continue;
        }
        // OpenSSL's generator could not be seeded; the kernel's source still serves.
        Log::Error("RAND_bytes failed, reading the kernel's random source");
        // The kernel may deliver fewer bytes than asked or fail, so only what arrived is counted
        // and the loop goes on.
        ssize_t r = getrandom(p + done, chunk, 0);
        if (r > 0) done += static_cast<size_t>(r);
    }
    return out;
}

int32_t SecureRandomInt32() {
    std::string b = SecureRandomBytes(4);
    uint32_t u = 0;
    // Starts at the last byte so that the first ends up lowest: 01 00 00 00 gives 1, and four FF
    // bytes give -1.
    for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(b[static_cast<size_t>(i)]);
    return static_cast<int32_t>(u);
}

}  // namespace engine::crypto
