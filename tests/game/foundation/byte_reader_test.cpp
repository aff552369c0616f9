/*
 * Feeds short texts to a ByteReader and checks the dictionary or the single lines that come back.
 * Most tests go through Read, which copies the dictionary into an ordered map so that two texts
 * can be compared whole. A log capture shows whether an overlong line was reported as well as
 * dropped.
 */
#include "game/foundation/byte_reader.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/sys/log.h"

using game::ByteReader;

namespace {

std::map<std::string, std::string> Read(const std::string& text) {
    auto dic = ByteReader(text).ReadDictionary();
    return {dic.begin(), dic.end()};
}

TEST(ByteReader, LineRules) {
    std::map<std::string, std::string> want{{"a", "z"}, {"e", "f"}, {"g", "h=i"}};
    // A repeated key takes its last value, so a ends as z. The // line, c without a value and =d
    // without a key give no entry, while g=h=i keeps its second '='.
    EXPECT_EQ(Read("a = x\n//b = y\nc=\n=d\ne==f\ng=h=i\na = z\n"), want);
}

TEST(ByteReader, LineEndsAndControlBytes) {
    std::string lf = "k1 = v1\nk2 = v2\n\n\tk3 = v3";
    std::string crlf = "k1 = v1\r\nk2 = v2\r\n\r\n\tk3 = v3\r\n";
    std::string cr = "k1 = v1\rk2 = v2\rk3 = v3";
    std::string bom = "\xEF\xBB\xBFk1 = v1\nk2 = v2\nk3 = v3";
    EXPECT_EQ(Read(crlf), Read(lf));
    EXPECT_EQ(Read(cr), Read(lf));
    EXPECT_EQ(Read(bom), Read(lf));
    EXPECT_EQ(Read(lf).size(), 3u);
}

TEST(ByteReader, ValuesAreTrimmedAndOnlyBackslashNIsAnEscape) {
    auto dic = Read("  key\t=  one\\ntwo \\t {0}  \nwide\xE3\x80\x80=\xE3\x80\x80值\xE3\x80\x80");
    EXPECT_EQ(dic["key"], "one\ntwo \\t {0}");
    EXPECT_EQ(dic["wide"], "值");
}

TEST(ByteReader, ReadLineKeepsTheLfOfCrLfAsAnEmptyLine) {
    ByteReader reader(std::string("a\r\nb"));
    EXPECT_EQ(reader.ReadLine(false), "a");
    EXPECT_EQ(reader.ReadLine(false), "");
    EXPECT_EQ(reader.ReadLine(false), "b");
    EXPECT_FALSE(reader.canRead());
    EXPECT_EQ(reader.ReadLine(), std::nullopt);
}

TEST(ByteReader, LinesPastTheLimitAreSkippedWithAnErrorAndTheRestIsRead) {
    engine::ScopedLogCapture log;
    struct Case {
        size_t valueBytes;
        bool kept;
    } cases[] = {{10, true}, {ByteReader::kMaxLineBytes - 4, true}, {ByteReader::kMaxLineBytes - 3, false},
                 {8 * ByteReader::kMaxLineBytes, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valueBytes);
        // The capture is shared by the cases, so an error left from one would spoil the check of
        // the next.
        log->Clear();
        // "k = " and the value: exactly the limit for the second case.
        auto dic = Read("a = 1\nk = " + std::string(c.valueBytes, 'v') + "\nb = 2\n");
        EXPECT_EQ(dic.count("k"), c.kept ? 1u : 0u);
        EXPECT_EQ(dic["a"], "1");
        EXPECT_EQ(dic["b"], "2");
        // An error is expected exactly when the line is dropped: 4 + 65532 bytes fit, 4 + 65533 do
        // not.
        EXPECT_EQ(log->ContainsError("more than the 65536 a line may hold; skipped"), !c.kept);
    }
}

}  // namespace
