// The record writer writes text straight from the fields; it must give exactly
// the text of the JSON library's own dump of the same record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/io/json.h"

namespace {

// Enumerators are written as their numbers, so Big appears as 1048576.
enum class Kind { Zero = 0, Three = 3, Big = 1 << 20 };

struct Inner {
    std::string Text;
    float F = 0;
    ENGINE_FIELDS(Text, F)
};

struct Outer {
    bool Flag = false;
    int I = 0;
    int64_t L = 0;
    uint32_t U = 0;
    float F = 0;
    double D = 0;
    Kind K = Kind::Zero;
    std::string S;
    std::vector<int> Ints;
    std::vector<std::string> Strings;
    std::vector<Inner> Inners;
    std::vector<std::vector<float>> Nested;
    Inner One;
    std::map<std::string, int> Other;  // a type the writer hands to the library
    ENGINE_FIELDS(Flag, I, L, U, F, D, K, S, Ints, Strings, Inners, Nested, One, Other)
};

// Written by hand as a record without members: Fields hands nothing to the visitor.
struct Empty {
    template <class V>
    void Fields(V&) {}
};

std::string LibraryDump(const Outer& o) {
    engine::json::Json j = o;
    return j.dump(-1, ' ', false, engine::json::Json::error_handler_t::replace);
}

TEST(JsonWriter, WritesTheLibrarysTextForEveryKindOfValue) {
    const float floats[] = {0.f, -0.f, 0.1f, 1.f / 3.f, 12345.678f, 1e20f, 1e-20f, -2.5f, 16777216.f,
                            std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    const double doubles[] = {0.0,    -0.0,  0.1,   1e15,  1e16,   123456789012345678.0, 1e-4, 1e-5, 2400.0,
                              63912345678.25, 5e-324, std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()};
    // Strings with control or zero bytes are built with an explicit length, since a zero byte
    // would otherwise end them: "nul\0inside" is 10 bytes.
    const std::string strings[] = {"",
                                   "plain",
                                   "守卫者之王",
                                   "quote \" backslash \\ slash /",
                                   std::string("\b\f\n\r\t\x01\x1f\x7f", 8),
                                   std::string("nul\0inside", 10),
                                   "bad \xff utf8",
                                   "cut \xe5\xae",
                                   "overlong \xc0\xaf",
                                   "surrogate \xed\xa0\x80",
                                   "emoji \xf0\x9f\x98\x80"};
    // Numbers the 13 * 14 = 182 cases. The other fields take their values from remainders of n, so
    // they vary without further loops; the 11 strings go round many times in each position.
    size_t n = 0;
    for (float f : floats)
        for (double d : doubles) {
            Outer o;
            o.Flag = n % 2;
            // Every third case takes the lowest int. The largest product, at n = 181, is -1433339
            // and far from overflow.
            o.I = n % 3 ? static_cast<int>(n) * -7919 : std::numeric_limits<int>::min();
            o.L = n % 2 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
            // Stays above the largest signed 32-bit value, so a writer treating it as signed would
            // give a negative number.
            o.U = std::numeric_limits<uint32_t>::max() - static_cast<uint32_t>(n);
            o.F = f;
            o.D = d;
            o.K = n % 2 ? Kind::Three : Kind::Big;
            o.S = strings[n % std::size(strings)];
            o.Ints = n % 4 ? std::vector<int>{1, -2, 3} : std::vector<int>{};
            o.Strings = {strings[(n + 1) % std::size(strings)], strings[(n + 2) % std::size(strings)]};
            o.Inners = {Inner{strings[(n + 3) % std::size(strings)], f}, Inner{}};
            o.Nested = {{f, -f}, {}};
            o.One = Inner{"x", f};
            // Left empty in two of three cases. The key "a\n" shows that keys are escaped like
            // values.
            if (n % 3 == 0) o.Other = {{"b", 2}, {"a\n", 1}};
            ASSERT_EQ(engine::json::Write(o), LibraryDump(o)) << "float " << f << ", double " << d << ", case " << n;
            ++n;
        }
}

TEST(JsonWriter, WritesAnEmptyRecordAsAnEmptyObjectAndReadsBack) {
    EXPECT_EQ(engine::json::Write(Empty{}), "{}");
    Outer o;
    o.S = "往返 \"text\"\n";
    o.F = 0.3f;
    o.D = 1e-7;
    o.Inners = {Inner{"a", 1.5f}};
    auto back = engine::json::Read<Outer>(engine::json::Write(o));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->S, o.S);
    // Compared exactly, not within a tolerance: the text must carry enough digits to give back the
    // same float.
    EXPECT_EQ(back->F, o.F);
    EXPECT_EQ(back->D, o.D);
    ASSERT_EQ(back->Inners.size(), 1u);
    EXPECT_EQ(back->Inners[0].F, 1.5f);
}

}  // namespace
