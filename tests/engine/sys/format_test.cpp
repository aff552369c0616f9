/*
 * Checks the conversions between values and text: Format with its placeholders, dates printed and
 * parsed, records written to and read from JSON, and the strict number readers. The larger tests
 * build a table of cases, each an input or finished result beside the expected one, and compare
 * them in a loop, so a new rule usually means one more row. There is no fixture. Dates are the one
 * place where the order of calls is itself under test: the same texts are parsed several times in
 * turn, so that an answer remembered for one text cannot turn up for another.
 */
#include "engine/sys/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "engine/io/json.h"
#include "engine/sys/date_time.h"

using engine::Format;

TEST(Format, Placeholders) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {Format("{0}", 5), "5"},
        {Format("{0}{1}", "1.2", "K"), "1.2K"},
        {Format("{0:0.00}", 1.5), "1.50"},
        {Format("{0:0.00}", 0.0), "0.00"},
        {Format("{0:0.0}", 1.25f), "1.3"},
        {Format("{0:00}:{1:00}:{2:00}", 1, 2, 3), "01:02:03"},
        {Format("{0:00}", 100), "100"},
        {Format("{0:D2}", 7), "07"},
        {Format("{0} {{x}}", 1), "1 {x}"},
        {Format("{1}", 1), "{1}"},
        {Format("{0}", 0.1388889f), "0.1388889"},
        {Format("{0}", 1.0f / 7.2f), "0.1388889"},
        {Format("{0}", 100.0f), "100"},
        {Format("{0}", 0.00001f), "1E-05"},
        {Format("{0}", 12345678.0f), "1.234568E+07"},
        {Format("{0}", -2.5), "-2.5"},
        {Format("{0}", true), "True"},
        {Format("{0:0.00}", -0.001), "0.00"},
    };
    for (auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Format, WidthsAndPrecisionsAreCappedAndNumbersKeepTheirSign) {
    // A format text can come from a download: a width of twenty million takes
    // no more than the cap, and the digits and sign still come out right.
    const std::string zeros(engine::kMaxFormatDigits - 1, '0');
    // Used on both sides of the decimal point: before it the cap limits the padding, after it the
    // decimals.
    const std::string cappedPattern(20'000'000, '0');
    // The width counts digits and leaves out the sign, so -7 with D3 is -007. INT64_MIN has no
    // positive counterpart in int64_t, so negating it to print its digits would overflow. With the
    // long pattern, 12 fills two of the allowed digits, hence one zero fewer than for the single
    // digit 7.
    struct Case {
        std::string got, want;
    } cases[] = {
        {Format("{0:D20000000}", 7), zeros + "7"},
        {Format("{0:D99999999999999999999}", -7), "-" + zeros + "7"},
        {Format("{0:D3}", -7), "-007"},
        {Format("{0:D2}", INT64_MIN), "-9223372036854775808"},
        {Format("{0:F20000000}", 1), "1." + std::string(engine::kMaxFormatDigits, '0')},
        {Format("{0:F20000000}", 0.5), "0.5" + std::string(engine::kMaxFormatDigits - 1, '0')},
        {Format("{0:N3}", 2.0f), "2.000"},
        {Format("{0:" + cappedPattern + "}", 12), zeros.substr(1) + "12"},
        // 301 integer digits, the point and the capped decimals; no overflow.
        {std::to_string(Format("{0:0." + cappedPattern + "}", 1e300).size()),
         std::to_string(301 + 1 + engine::kMaxFormatDigits)},
        {Format("{0:00.00}", -3.14159), "-03.14"},
    };
    for (auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Format, Dates) {
    auto d = engine::DateTime::FromParts(2024, 2, 29, 13, 5, 9);
    EXPECT_EQ(d.ToString("yyyy-MM-dd"), "2024-02-29");
    EXPECT_EQ(d.ToString("yyyy-MM-dd HH:mm:ss"), "2024-02-29 13:05:09");
    EXPECT_EQ(Format("{0:yyyy-MM-dd}", d), "2024-02-29");
    EXPECT_EQ(d.DayOfWeek(), 4);  // a Thursday
    EXPECT_EQ(engine::DateTime::FromParts(1970, 1, 1).Ticks, engine::DateTime::UnixEpochTicks);
    auto parsed = engine::DateTime::Parse("2024-02-29 13:05:09");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, d);
    // The day is checked against its month and year; it does not roll over into March.
    EXPECT_FALSE(engine::DateTime::Parse("2023-02-30"));
    EXPECT_FALSE(engine::DateTime::Parse("garbage"));
}

// More texts in turn than the parser keeps, refused ones among them, each read
// several times: every answer is its own text's.
TEST(Format, DateTextsReadInTurnEachGiveTheirOwnDate) {
    using engine::DateTime;
    // The second text is the beginning of the first, so a lookup by prefix would give noon where
    // midnight is due. Refused texts stand between good ones because a refusal has to be
    // remembered, or worked out again, as reliably as a date.
    const std::pair<std::string, std::optional<DateTime>> texts[] = {
        {"2026-03-05 12:00:00", DateTime::FromParts(2026, 3, 5, 12)},
        {"2026-03-05", DateTime::FromParts(2026, 3, 5)},
        {"2023-02-30", std::nullopt},
        {"2026-12-31 23:59:59", DateTime::FromParts(2026, 12, 31, 23, 59, 59)},
        {"garbage", std::nullopt},
        {"2026-03-06 00:00:01", DateTime::FromParts(2026, 3, 6, 0, 0, 1)},
        {"", std::nullopt},
    };
    // From the second round on, each text comes back after the six others have been read.
    for (int round = 0; round < 3; ++round)
        for (const auto& [text, want] : texts) EXPECT_EQ(DateTime::Parse(text), want) << text << " round " << round;
    for (const auto& [text, want] : texts) EXPECT_EQ(DateTime::Parse(text), want) << text << " again";
}

TEST(Format, DateTextsInEveryAcceptedFormAndTheOnesRefused) {
    using engine::DateTime;
    // Midnight, which is also the answer when the text after the date is no time at all.
    const DateTime day = DateTime::FromParts(2024, 3, 7);
    const DateTime moment = DateTime::FromParts(2024, 3, 7, 9, 5, 30);
    struct Case {
        const char* text;
        std::optional<DateTime> want;
    };
    // A time that has begun must be complete: "noon" is ignored and leaves the date, while "09:05"
    // makes the whole text fail. A plus sign before a number is accepted, a minus sign is not.
    // 4294967297 is 2^32 + 1 and would become year 1 if cut to 32 bits.
    const Case cases[] = {
        {"2024-03-07", day},
        {"2024-03-07 09:05:30", moment},
        {"2024/3/7 9:05:30", moment},
        {"2024-03-07T09:05:30", moment},
        {"  2024-03-07   09:05:30", moment},     // blanks before a number
        {"2024-03-07 09:05:30.125Z", moment},  // what follows the seconds is not read
        {"2024-03-07 noon", day},              // nor what follows a date
        {"+2024-+03-07", day},
        {"2024-03-07 09:05", std::nullopt},  // minutes without seconds
        {"2024 -03-07", std::nullopt},       // a separator must follow at once
        {"2024-03", std::nullopt},
        {"", std::nullopt},
        {"-2024-03-07", std::nullopt},
        {"2024-00-07", std::nullopt},
        {"2024-13-07", std::nullopt},
        {"2023-02-29", std::nullopt},
        {"2024-03-07 24:00:00", std::nullopt},
        {"2024-03-07 09:60:00", std::nullopt},
        {"2024-03-07 09:05:60", std::nullopt},
        {"10000-01-01", std::nullopt},
        {"4294967297-01-01", std::nullopt},  // too long a year never wraps round into range
        {"2024-03-07 -1:05:30", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto got = DateTime::Parse(c.text);
        // Stops the test on a mismatch, so that both optionals hold a value when the ticks are
        // compared below.
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (got) EXPECT_EQ(got->Ticks, c.want->Ticks);
    }
    // The explicit length keeps the NUL and what follows inside the view; built from the bare
    // literal, the view would end before them.
    EXPECT_FALSE(DateTime::Parse(std::string_view("2024-03\0-07", 11)));  // the text ends at a NUL
}

namespace {
struct Inner {
    int A = 1;
    ENGINE_FIELDS(A)
};
enum class Kind { One = 1, Two = 2 };
// The order in ENGINE_FIELDS is the order in the written JSON, and the initial values are what a
// reader gets for members the text lacks.
struct Rec {
    int64_t Big = 0;
    float F = 0.1f;
    std::string Name = "x";
    Kind K = Kind::One;
    std::vector<Inner> List;
    ENGINE_FIELDS(Big, F, Name, K, List)
};
}  // namespace

// 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; a detour through
// double would turn it into ...992.
TEST(JsonRecord, OrderDefaultsAndUnknownMembers) {
    Rec r;
    r.Big = 9007199254740993LL;
    r.List = {Inner{2}};
    EXPECT_EQ(engine::json::Write(r),
              R"({"Big":9007199254740993,"F":0.1,"Name":"x","K":1,"List":[{"A":2}]})");
    // Members come in another order, Zzz is unknown and skipped, and F and List are absent, so
    // they keep their initial values.
    auto back = engine::json::Read<Rec>(R"({"Name":"y","Zzz":3,"K":2,"Big":9007199254740993})");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Name, "y");
    EXPECT_EQ(back->Big, 9007199254740993LL);
    EXPECT_EQ(back->K, Kind::Two);
    EXPECT_FLOAT_EQ(back->F, 0.1f);
    EXPECT_TRUE(back->List.empty());
    std::string err;
    EXPECT_FALSE(engine::json::Read<Rec>("{bad", &err));
    EXPECT_FALSE(err.empty());
    // A member of the wrong type fails the whole read; it does not fall back to the default.
    EXPECT_FALSE(engine::json::Read<Rec>(R"({"Name":5})"));
}

// ParseUnsigned takes digits alone: no sign, blank or fraction. ParseDouble is wider and accepts a
// leading blank and hexadecimal, but refuses a trailing blank, nan and anything out of range.
// 18446744073709551616 is 2^64, one too many for uint64_t and still fine as a double.
TEST(Format, TypedNumbersMustBeTheWholeTextAndInRange) {
    struct Case {
        std::string text;
        bool isDouble, isUnsigned;
    };
    const Case cases[] = {
        {"12", true, true},   {"1.5", true, false},   {"-2", true, false},
        {"+3", true, false},  {" 4", true, false},    {"4 ", false, false},
        {"", false, false},   {"1e3", true, false},   {"1e999", false, false},
        {"nan", false, false}, {"0x10", true, false}, {"18446744073709551616", true, false},
        {"7abc", false, false},
    };
    for (const Case& c : cases) {
        double d = 0;
        uint64_t u = 0;
        EXPECT_EQ(engine::ParseDouble(c.text, d), c.isDouble) << '"' << c.text << '"';
        EXPECT_EQ(engine::ParseUnsigned(c.text, u), c.isUnsigned) << '"' << c.text << '"';
    }
    uint64_t u = 0;
    ASSERT_TRUE(engine::ParseUnsigned("18446744073709551615", u));
    EXPECT_EQ(u, UINT64_MAX);
}
