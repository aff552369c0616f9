/*
 * Pins down the exact text and numbers that the formatting, parsing, angle, date and random
 * helpers return, mostly through tables of input and expected output. The table tests are
 * independent calls that need no set-up. The date test first builds a TestWorld, because its
 * expectations rest on that world's clock and local offset. The random test seeds the engine's
 * generator first, so its tallies repeat from run to run.
 */
#include "game/foundation/utils.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/sys/clock.h"
#include "engine/sys/random.h"
#include "tests/support/test_world.h"

using game::MyMath;
using game::TimeUtils;
using game::Utils;

namespace {

TEST(Utils, Rmb) {
    struct Case {
        float amount;
        const char* want;
    } cases[] = {
        {1.239f, "1.23"},         {-0.5f, "-0.50"},         {0.f, "0.00"},
        {0.29f, "0.29"},          {2900 / 10000.f, "0.29"}, {1.f, "1.00"},
        {12345.678f, "12345.67"}, {0.009f, "0.00"},         {-1.999f, "-1.99"},
        {10.f, "10.00"},          {0.1f, "0.10"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::Rmb(c.amount), c.want) << c.amount;
}

// A suffix starts at 1000 and changes at each further factor of 1000, with one decimal kept. 1250
// is 1.25K, a tie that must go up to 1.3K. The bands look at the signed value, so -5000 stays
// unshortened.
TEST(Utils, GetStringBands) {
    struct Case {
        float value;
        const char* want;
    } cases[] = {
        {999.f, "999"},      {1000.f, "1.0K"},   {1234.f, "1.2K"},  {1250.f, "1.3K"},
        {2500000.f, "2.5M"}, {1e9f, "1.0B"},     {3.2e12f, "3.2T"}, {4e15f, "4.0P"},
        {5e18f, "5.0G"},     {-5000.f, "-5000"}, {12.5f, "12.5"},   {0.f, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::GetString(c.value), c.want) << c.value;
}

// Hours do not roll over into days: 360000 / 3600 = 100, so the first field grows to three digits.
TEST(Utils, GetCountDownTime) {
    struct Case {
        int seconds;
        const char* want;
    } cases[] = {{0, "00:00:00"},    {59, "00:00:59"},   {60, "00:01:00"},
                 {3600, "01:00:00"}, {3725, "01:02:05"}, {360000, "100:00:00"}};
    for (const Case& c : cases) EXPECT_EQ(TimeUtils::GetCountDownTime(c.seconds), c.want);
}

TEST(Utils, GetShortTimeFormat) {
    struct Case {
        int64_t seconds;
        bool ignoreZero;
        const char* want;
    } cases[] = {
        {3725, true, "1小时2分钟5秒"},    {3600, true, "1小时"},
        {3600, false, "1小时0分钟0秒"},   {59, true, "59秒"},
        {61, true, "1分钟1秒"},           {90000, true, "25小时"},
        {90061, false, "25小时1分钟1秒"},
    };
    // In C++ source the doubled backslash is one backslash, so the helper receives h\:m\:s. With
    // ignoreZero set, units that are zero vanish (3600 gives only the hour); without it they stay
    // as 0.
    for (const Case& c : cases)
        EXPECT_EQ(Utils::GetShortTimeFormat(c.seconds, "h\\:m\\:s", c.ignoreZero), c.want)
            << c.seconds;
    EXPECT_EQ(Utils::GetShortTimeFormat(3725, "hh\\:mm\\:ss", false), "01小时02分钟05秒");
    // Zero seconds must throw. If the call returns instead, ADD_FAILURE records it; the message is
    // compared word for word.
    try {
        Utils::GetShortTimeFormat(0, "h\\:m\\:s", true);
        ADD_FAILURE() << "no error below one second";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "second need >=1");
    }
}

// The limit is seven characters, not bytes: the seven-character Chinese name takes 21 bytes in
// UTF-8 and must come back whole.
TEST(Utils, SubNickName) {
    EXPECT_EQ(Utils::SubNickName("abcdefg"), "abcdefg");
    EXPECT_EQ(Utils::SubNickName("abcdefgh"), "abcdefg");
    EXPECT_EQ(Utils::SubNickName("快乐的小鱼儿游啊游"), "快乐的小鱼儿游");
    EXPECT_EQ(Utils::SubNickName("快乐的小鱼儿游"), "快乐的小鱼儿游");
    EXPECT_EQ(Utils::SubNickName(""), "");
}

// Digits are joined across whatever stands between them, so a1b2c3 gives 123, and a minus sign is
// skipped like any other character. Text without digits gives 0, and so does a number too large
// for int.
TEST(Utils, GetPureNumberByString) {
    struct Case {
        const char* text;
        int want;
    } cases[] = {{"item12", 12}, {"a1b2c3", 123}, {"none", 0},       {"", 0},
                 {"-5", 5},      {"007", 7},      {"99999999999", 0}};
    for (const Case& c : cases) EXPECT_EQ(Utils::GetPureNumberByString(c.text), c.want) << c.text;
}

// The angle is that of the direction from the first point to the second, counter-clockwise from
// the positive x axis. From (1,1) to (0,1) the direction is (-1,0), hence 180; straight down is
// 270 rather than -90.
TEST(Utils, Angle) {
    EXPECT_NEAR(Utils::Angle({0, 0}, {1, 0}), 0.f, 1e-4);
    EXPECT_NEAR(Utils::Angle({0, 0}, {0, 1}), 90.f, 1e-4);
    EXPECT_NEAR(Utils::Angle({1, 1}, {0, 1}), 180.f, 1e-4);
    EXPECT_NEAR(Utils::Angle({0, 0}, {0, -1}), 270.f, 1e-3);
}

TEST(Utils, DatesOnTheInjectedClock) {
    testsupport::TestWorld world;  // fake clock, local offset +8 h
    engine::DateTime now = engine::Clock::Now();
    // With a local offset of +8 h, 08:00 local on this day is Unix time zero. The stamp counts
    // milliseconds, so 1.5 s later reads 1500.
    engine::DateTime epochLocal = engine::DateTime::FromParts(1970, 1, 1, 8);
    EXPECT_EQ(Utils::GetTimeStamp(epochLocal), 0);
    EXPECT_EQ(Utils::GetTimeStamp(epochLocal.AddSeconds(1.5)), 1500);
    EXPECT_DOUBLE_EQ(Utils::GetNowGreenwichTotalSeconds(), now.UnixSeconds());
    // Differences are first minus second, so a later second argument gives a negative result. Days
    // keep their fraction, while seconds are cut toward zero: -2.9 becomes -2, where a floor would
    // give -3.
    EXPECT_DOUBLE_EQ(Utils::DateDiffDay(now, now.AddHours(36)), -1.5);
    EXPECT_EQ(Utils::DateDiffSecond(now, now.AddSeconds(-2.9)), 2);
    EXPECT_EQ(Utils::DateDiffSecond(now, now.AddSeconds(2.9)), -2);
    // True only for a time before today's midnight: midnight itself already belongs to today, and
    // one tick earlier does not.
    EXPECT_FALSE(TimeUtils::IsDailyFirst(now.Ticks));
    EXPECT_FALSE(TimeUtils::IsDailyFirst(now.Date().Ticks));
    EXPECT_TRUE(TimeUtils::IsDailyFirst(now.Date().Ticks - 1));
}

TEST(Utils, MyMath) {
    EXPECT_EQ(MyMath::Max(3, -4), 3);
    EXPECT_EQ(MyMath::CeilToLong(2.01), 3);
    EXPECT_EQ(MyMath::CeilToLong(-2.5), -2);
    EXPECT_EQ(MyMath::CeilToLong(5.0), 5);
}

TEST(Utils, RandomRangesAndChances) {
    engine::Random::Seed(7);
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 20000; ++i) {
        EXPECT_EQ(Utils::RandomRange(3, 3), 3);
        int r = Utils::RandomRange(1, 2);
        // Both ends of the range can come up. The check is fatal because r indexes counts on the
        // next line, and slot 0 stays unused.
        ASSERT_TRUE(r == 1 || r == 2);
        ++counts[r];
        EXPECT_FALSE(Utils::RandomResult(0));
        EXPECT_TRUE(Utils::RandomResult(100));
        EXPECT_TRUE(Utils::RandomResult(1.0f));
    }
    // For 20000 even draws the standard deviation is about 71, so 600 leaves more than eight of
    // them.
    EXPECT_NEAR(counts[1], 10000, 600);
    int hits = 0, floatHits = 0;
    for (int i = 0; i < 20000; ++i) {
        // An int chance is a percentage and a float chance a fraction: 30 should hit about 6000
        // times in 20000, 0.25f about 5000. The argument's type matters, as 1.0f means certain.
        hits += Utils::RandomResult(30);
        floatHits += Utils::RandomResult(0.25f);
    }
    EXPECT_NEAR(hits, 6000, 500);
    EXPECT_NEAR(floatHits, 5000, 500);
}

}  // namespace
