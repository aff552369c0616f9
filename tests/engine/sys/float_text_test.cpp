#include "engine/sys/float_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

std::string Library(float value, bool fixed) {
    char buf[64];
    auto r = fixed ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed)
                   : std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

void ExpectSame(float value) {
    for (bool fixed : {false, true})
        ASSERT_EQ(engine::float_text::Portable(value, fixed), Library(value, fixed))
            << "bits " << std::bit_cast<uint32_t>(value) << (fixed ? " fixed" : " general");
}

// The portable route writes what the standard library writes, over a spread of
// every exponent and mantissa (a fixed stride through the bit patterns), both signs.
TEST(FloatText, PortableMatchesTheLibraryAcrossTheFloats) {
    const uint32_t top = std::bit_cast<uint32_t>(std::numeric_limits<float>::max());
    for (uint64_t bits = 1; bits <= top; bits += 7919) {
        float f = std::bit_cast<float>(static_cast<uint32_t>(bits));
        ExpectSame(f);
        ExpectSame(-f);
    }
}

// Values where the choice is close: powers of two (a narrower gap below), the
// edges of float range, integers past 2^24, money amounts and the boundary
// between fixed and scientific forms.
TEST(FloatText, PortableMatchesTheLibraryAtTheEdges) {
    for (int e = -149; e <= 127; ++e) {
        float p = std::ldexp(1.0f, e);
        ExpectSame(p);
        ExpectSame(std::nextafter(p, 0.f));
        ExpectSame(std::nextafter(p, std::numeric_limits<float>::infinity()));
    }
    const float cases[] = {0.f,      -0.f,        0.1f,       0.29f,      1.f,         10.f,      100.f,
                           1e-5f,    1e-4f,       1e7f,       1e16f,      16777217.f,  123456792.f, 0.3f,
                           9.99f,    0.01f,       1234.5678f, 3.4028235e38f, 1.17549435e-38f, 1e-45f};
    for (float f : cases) ExpectSame(f);
    // Every cent amount up to 100 yuan, as shop and withdrawal texts carry them.
    for (int fen = 0; fen <= 10000; ++fen) ExpectSame(static_cast<float>(fen) / 100.f);
    EXPECT_EQ(engine::float_text::Portable(std::numeric_limits<float>::infinity(), false), "inf");
    EXPECT_EQ(engine::float_text::Portable(-std::numeric_limits<float>::infinity(), true), "-inf");
}

TEST(FloatText, ShortestFloatKeepsTheSavedTexts) {
    EXPECT_EQ(engine::ShortestFloat(0.1f), "0.1");
    EXPECT_EQ(engine::ShortestFloat(1e10f), "1e+10");
    EXPECT_EQ(engine::ShortestFloat(1e10f, true), "10000000000");
    EXPECT_EQ(engine::ShortestFloat(-2.5f), "-2.5");
}

}  // namespace

namespace {

// The portable reader ends, fails and leaves the value exactly where from_chars does.
TEST(FloatText, PortableReadMatchesFromChars) {
    const char* texts[] = {"1.5",  "-2.25", "0.29", "1e10", "1e+10", "3.4028235e38", "1e39", "1e-50",
                           "inf",  "-inf",  "nan",  "",     " 1",   "+1",    "1.5x", "0x1p3",
                           ".5",   "5.",    "-",    "e5",   "1e",   "12,5",  "0.000001"};
    auto same = [](const char* text, auto start) {
        const char* end = text + std::char_traits<char>::length(text);
        decltype(start) a = start, b = start;
        auto ra = std::from_chars(text, end, a);
        auto rb = engine::float_text::PortableRead(text, end, b);
        EXPECT_EQ(ra.ptr - text, rb.ptr - text) << text;
        EXPECT_EQ(ra.ec, rb.ec) << text;
        if (!std::isnan(a)) EXPECT_EQ(a, b) << text;
    };
    for (const char* text : texts) {
        same(text, 7.0);
        same(text, 7.0f);
    }
}

}  // namespace
