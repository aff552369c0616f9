/*
 * Checks the AES-ECB, MD5, Base64 and random-byte functions in three ways: against published
 * vectors, by feeding output back through the inverse function, and against the openssl command
 * line. Binary values are kept as hex in the tables and go through FromHex before use and ToHex
 * for comparison. Functions that can refuse their input return something testable as a bool, so
 * the tests assert on it before dereferencing. The openssl tests exchange data through files in a
 * folder that exists for one test and are skipped where the tool does not run.
 */
#include "engine/crypto/crypto.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

namespace crypto = engine::crypto;

namespace {

// Reads two digits per byte, so "69c4" gives the bytes 0x69 and 0xc4. An odd last digit is dropped
// by the loop condition, and a pair that does not start as a hex number makes std::stoi throw.
std::string FromHex(std::string_view hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return out;
}

// Gives lower-case digits, which is why the expected texts in the tables must be lower case too.
// The loop variable is unsigned because a plain char may be negative for bytes from 0x80 up, and
// the shift would then index before the table; 0xc5 gives index 12 and then 5, "c5".
std::string ToHex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

// One known answer, with key, plain and cipher in hex. The cipher covers only the vector's own
// blocks, without the padding block that the encryption adds.
struct AesVector {
    const char* name;
    const char* key;
    const char* plain;
    const char* cipher;
};

// FIPS-197 appendix C and NIST SP 800-38A F.1.1 / F.1.5 (four ECB blocks).
const AesVector kAesVectors[] = {
    {"FIPS-197 C.1", "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"FIPS-197 C.3", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
    {"SP 800-38A ECB-AES128", "2b7e151628aed2a6abf7158809cf4f3c",
     "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
     "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710",
     "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
     "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4"},
    {"SP 800-38A ECB-AES256", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
     "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710",
     "f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870"
     "b6ed21b99ca6f4f9f153e7b1beafed1d23304b7a39f9f3ff067d8d8f9e24ecc7"},
};

}  // namespace

TEST(Aes, PublishedVectors) {
    for (const auto& v : kAesVectors) {
        SCOPED_TRACE(v.name);
        std::string key = FromHex(v.key);
        std::string plain = FromHex(v.plain);
        auto cipher = crypto::AesEcbEncrypt(plain, key);
        ASSERT_TRUE(cipher);
        // Whole-block input gains one full block of padding after the vector's blocks.
        ASSERT_EQ(cipher->size(), plain.size() + 16);
        // ECB encrypts each block on its own, so the added padding block cannot change the ones
        // before it. A 64-byte plain text gives 80 bytes, of which the first 64 must equal the
        // vector.
        EXPECT_EQ(ToHex(cipher->substr(0, plain.size())), v.cipher);
        auto back = crypto::AesEcbDecrypt(*cipher, key);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, plain);
    }
}

TEST(Aes, RoundTripsEveryLengthAroundBlocks) {
    // The SP 800-38A keys: published test keys, never a key the product uses.
    const std::string key16 = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    // Used as it stands, not through FromHex: its 32 characters are the 32 key bytes.
    const std::string key32 = "0123456789abcdef0123456789ABCDEF";
    for (const std::string& key : {key16, key32}) {
        for (size_t n = 0; n <= 48; ++n) {
            std::string plain = crypto::SecureRandomBytes(n);
            auto cipher = crypto::AesEcbEncrypt(plain, key);
            ASSERT_TRUE(cipher);
            // Padding adds 1 to 16 bytes, never none: n = 0 gives 16, 15 gives 16, 16 gives 32 and
            // 48 gives 64.
            EXPECT_EQ(cipher->size(), (n / 16 + 1) * 16);
            auto back = crypto::AesEcbDecrypt(*cipher, key);
            ASSERT_TRUE(back) << n;
            EXPECT_EQ(*back, plain);
        }
    }
}

TEST(Aes, RejectsBadKeyLengths) {
    // The accepted lengths are 16 and 32, so the list holds their neighbours, the empty key and a
    // double-length one. 24 is a valid AES key length in the standard, but these functions refuse
    // it.
    for (size_t n : {0u, 1u, 15u, 17u, 24u, 31u, 33u, 64u}) {
        std::string key(n, 'k');
        EXPECT_FALSE(crypto::AesEcbEncrypt("hello", key)) << n;
        // The cipher text is one whole block, so its length gives no reason for a refusal.
        EXPECT_FALSE(crypto::AesEcbDecrypt(std::string(16, 'x'), key)) << n;
    }
}

TEST(Aes, RejectsBadCipherText) {
    const std::string key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    // The text is 23 bytes long, so the cipher has two blocks. The cases below keep the first and
    // replace the second.
    auto cipher = crypto::AesEcbEncrypt("a record of some length", key);
    ASSERT_TRUE(cipher);

    // Even an empty plain text encrypts to 16 bytes, so an empty cipher text is no valid output.
    // The next two cases are 31 and 33 bytes, one off a whole number of blocks.
    EXPECT_FALSE(crypto::AesEcbDecrypt("", key));
    EXPECT_FALSE(crypto::AesEcbDecrypt(cipher->substr(0, cipher->size() - 1), key));
    EXPECT_FALSE(crypto::AesEcbDecrypt(*cipher + "x", key));

    // Blocks whose decryption ends in invalid PKCS#7 padding: a zero pad byte,
    // a pad byte above 16, and a pad run whose bytes disagree.
    auto withLastBlock = [&](std::string block) {
        // Encrypting 16 bytes gives 32, the second half being the added padding block. Cutting
        // that off leaves a block that decrypts to exactly the given bytes, so the caller's own
        // last bytes are read as the padding.
        return crypto::AesEcbEncrypt(block, key)->substr(0, 16);
    };
    std::string zeroPad(16, 'a');
    zeroPad[15] = '\0';
    std::string bigPad(16, 'a');
    bigPad[15] = 17;
    std::string mixedPad(16, 'a');
    // The last byte announces three pad bytes, but the third from the end holds 2. A decoder that
    // looked only at the last byte would accept this block.
    mixedPad[15] = 3;
    mixedPad[14] = 3;
    mixedPad[13] = 2;
    for (const auto& last : {zeroPad, bigPad, mixedPad}) {
        std::string forged = cipher->substr(0, 16) + withLastBlock(last);
        EXPECT_FALSE(crypto::AesEcbDecrypt(forged, key)) << ToHex(last);
    }
    // A well-formed pad run in the same position is accepted.
    std::string goodPad(16, 'a');
    goodPad[15] = goodPad[14] = goodPad[13] = 3;
    auto ok = crypto::AesEcbDecrypt(cipher->substr(0, 16) + withLastBlock(goodPad), key);
    ASSERT_TRUE(ok);
    // Two blocks make 32 bytes, less the 3 pad bytes.
    EXPECT_EQ(ok->size(), 29u);

    // The wrong key almost always yields bad padding; when it does not, the
    // plain text differs.
    auto wrong = crypto::AesEcbDecrypt(*cipher, "c5d93fa26be1047e");
    // The other key is 16 characters long and so is accepted as a key; only the padding check can
    // refuse the result. By chance the garbled last block may end in a valid run such as a single
    // 1, hence no plain EXPECT_FALSE.
    if (wrong) {
        EXPECT_NE(*wrong, "a record of some length");
    }
}

TEST(Md5, Rfc1321Vectors) {
    // The longer inputs cross MD5's 64-byte block. The 62-character one fits a block itself, but
    // its padding and length field need a second; the 80-character one already fills more than
    // one.
    struct Case {
        const char* in;
        const char* hex;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) EXPECT_EQ(crypto::Md5Hex(c.in), c.hex) << c.in;
    // Embedded zero bytes are part of the input.
    EXPECT_NE(crypto::Md5Hex(std::string("a\0b", 3)), crypto::Md5Hex("a"));
}

TEST(Base64, Rfc4648Vectors) {
    struct Case {
        const char* plain;
        const char* text;
    } cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    // Lengths 0 to 6 cover each remainder modulo 3 at least twice: none left over gives no "=",
    // one byte gives "==" and two give "=".
    for (const auto& c : cases) {
        EXPECT_EQ(crypto::Base64Encode(c.plain), c.text);
        auto back = crypto::Base64Decode(c.text);
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(*back, c.plain);
    }
}

TEST(Base64, RoundTripsAllByteValues) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    // 37 leaves remainder 1 modulo 3, so the prefixes of 0, 37, 74 and so on up to 222 bytes go
    // through the padding forms in turn.
    for (size_t n = 0; n <= all.size(); n += 37) {
        std::string part = all.substr(0, n);
        std::string text = crypto::Base64Encode(part);
        // The text must be one line: 222 bytes give 296 characters, well past the width at which
        // some encoders wrap.
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        auto back = crypto::Base64Decode(text);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, part);
    }
    // The input is known to reach the last two symbols: byte 249 starts a group of three and its
    // top six bits are 62, "+", while byte 252 gives 63, "/".
    std::string text = crypto::Base64Encode(all);
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
}

TEST(Base64, DecodeIsStrict) {
    using namespace std::string_literals;
    // For the non-zero bits: "Zg==" is "f", and "h" differs from "g" only in a bit that belongs to
    // no output byte, so "Zh==" would be a second spelling of the same data. The last entry needs
    // the s suffix, since as a plain literal it would end at the zero byte and leave the valid
    // "Zm9v". It is 8 characters long, so its length is no cause for refusal.
    const std::string bad[] = {
        "Zg",            // missing padding
        "Zg=",           // length not a multiple of four
        "Zg==\n   ",     // trailing whitespace
        "    Zm9v",      // leading whitespace
        "Zm 9",          // inner space
        "Zm9vYg==Zg==",  // padding in the middle
        "Z===",          // too much padding
        "====",          // padding only
        "Zm=v",          // padding before a data character
        "Zm9-",          // URL-safe alphabet
        "Zm9_",
        "Zh==",          // non-zero bits past the last byte
        "Zm9=",
        "Zm9v\0Zm9"s,    // embedded zero byte
    };
    for (const auto& text : bad) EXPECT_FALSE(crypto::Base64Decode(text)) << text;
}

TEST(SecureRandom, BytesAndSignedInts) {
    EXPECT_EQ(crypto::SecureRandomBytes(0), "");
    std::string a = crypto::SecureRandomBytes(32);
    std::string b = crypto::SecureRandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);

    // 200 draws: all distinct in practice, and both signs occur (the top byte is
    // the sign, so a reading as unsigned or as big-endian shows up here).
    std::set<int32_t> seen;
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        int32_t v = crypto::SecureRandomInt32();
        seen.insert(v);
        negative |= v < 0;
        positive |= v > 0;
    }
    // The margin of ten allows for a chance repeat, while a generator with few distinct values
    // still fails.
    EXPECT_GT(seen.size(), 190u);
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
}

// Cross-checks against the openssl command line, when it is installed.
class OpensslCli : public ::testing::Test {
protected:
    // GTEST_SKIP returns from SetUp here, so the test body does not run and dir_ stays empty. The
    // process id in the folder name keeps test processes running at the same time apart.
    void SetUp() override {
        if (std::system("openssl version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl";
        dir_ = std::filesystem::temp_directory_path() /
               ("crypto_cli_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // Runs after a skip as well, when there is no folder to remove. The error code overload
        // keeps a failed removal from throwing out of the clean-up.
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    // Replaces an earlier file of the same name. The stream is a temporary that is closed at the
    // end of its statement, so the bytes are on file before a command is given the returned path.
    std::string WriteFile(const std::string& name, std::string_view bytes) {
        auto path = dir_ / name;
        std::ofstream(path, std::ios::binary).write(bytes.data(),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    // Returns what the command wrote to standard output, zero bytes included, because each chunk
    // is appended with its length. The exit status is not looked at, and a command that cannot be
    // started gives an empty string.
    static std::string Run(const std::string& command) {
        std::string out;
        FILE* p = popen(command.c_str(), "r");
        if (!p) return out;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
        return out;
    }

    std::filesystem::path dir_;
};

TEST_F(OpensslCli, AesMatchesBothWays) {
    for (size_t keyLen : {16u, 32u}) {
        const std::string mode = keyLen == 16 ? "-aes-128-ecb" : "-aes-256-ecb";
        for (size_t n : {0u, 5u, 16u, 31u, 100u}) {
            SCOPED_TRACE(mode + " " + std::to_string(n));
            std::string key = crypto::SecureRandomBytes(keyLen);
            std::string plain = crypto::SecureRandomBytes(n);
            std::string in = WriteFile("plain", plain);
            // -K hands over the key itself in hex, so openssl derives nothing from a password and
            // adds no salt. -base64 -A makes the output one line of text, comparable with
            // Base64Encode.
            std::string cli = Run("openssl enc " + mode + " -K " + ToHex(key) +
                                  " -base64 -A -in " + in + " 2>/dev/null");
            while (!cli.empty() && (cli.back() == '\n' || cli.back() == '\r')) cli.pop_back();
            auto ours = crypto::AesEcbEncrypt(plain, key);
            ASSERT_TRUE(ours);
            EXPECT_EQ(crypto::Base64Encode(*ours), cli);

            // The other direction: openssl reads the raw cipher bytes and strips the padding
            // itself, so it must accept the padding written here.
            std::string cipherFile = WriteFile("cipher", *ours);
            std::string back = Run("openssl enc -d " + mode + " -K " + ToHex(key) + " -in " +
                                   cipherFile + " 2>/dev/null");
            EXPECT_EQ(back, plain);
        }
    }
}

TEST_F(OpensslCli, Md5AndBase64Match) {
    std::string data = crypto::SecureRandomBytes(1000);
    std::string file = WriteFile("data", data);
    std::string dgst = Run("openssl dgst -md5 -r " + file);
    // With -r the digest comes first and the file name after it, so the first 32 characters are
    // the hex digest.
    EXPECT_EQ(dgst.substr(0, 32), crypto::Md5Hex(data));
    std::string b64 = Run("openssl base64 -A -in " + file);
    while (!b64.empty() && b64.back() == '\n') b64.pop_back();
    EXPECT_EQ(b64, crypto::Base64Encode(data));
}
