/*
 * Keeps both moments and durations as one signed 64-bit count of ticks, so arithmetic and
 * comparison are plain integer operations. Calendar fields are worked out from the count on each
 * call and nothing is cached. Conversions from double seconds are cut toward zero to a whole tick.
 */
#pragma once
// Date-times as the platform counts them: ticks of 100 ns since 0001-01-01 00:00,
// in local wall-clock time unless a caller says otherwise.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct TimeSpan {
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    int64_t Ticks = 0;

    // The cast cuts toward zero: 0.00000019 s is 1 tick, and so is its negative, as -1.
    static TimeSpan FromSeconds(double s) { return {static_cast<int64_t>(s * TicksPerSecond)}; }
    double TotalDays() const { return static_cast<double>(Ticks) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(Ticks) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(Ticks) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(Ticks) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(Ticks) / TicksPerMillisecond; }
    // Whole components, truncated toward zero as the platform does.
    int Days() const { return static_cast<int>(Ticks / TicksPerDay); }
    // The part left over after whole days, unlike TotalHours: 26 hours give Days 1 and Hours 2. A
    // negative span has negative parts, so -90 minutes give Hours -1 and Minutes -30.
    int Hours() const { return static_cast<int>((Ticks / TicksPerHour) % 24); }
    int Minutes() const { return static_cast<int>((Ticks / TicksPerMinute) % 60); }
    int Seconds() const { return static_cast<int>((Ticks / TicksPerSecond) % 60); }
    auto operator<=>(const TimeSpan&) const = default;
};

// Carries no zone. Subtracting a UTC value from a local one compiles and gives a result that
// includes the local offset.
struct DateTime {
    // 1970-01-01 00:00 in ticks.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000LL;

    int64_t Ticks = 0;

    // Checks no ranges; a day past the month's end runs on into the next, so 2023-02-30 becomes 2
    // March. Parse relies on this to refuse such dates.
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0, int millisecond = 0);
    static DateTime FromUnixSeconds(double seconds) {
        return {UnixEpochTicks + static_cast<int64_t>(seconds * TimeSpan::TicksPerSecond)};
    }
    // Parses "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "yyyy/M/d H:mm:ss" and the same with 'T'.
    static std::optional<DateTime> Parse(std::string_view text);

    int Year() const;
    int Month() const;
    int Day() const;
    // Tick 0 is a midnight, so the remainder is the time of day. This holds for Ticks of zero or
    // more; below that the remainder turns negative.
    int Hour() const { return static_cast<int>((Ticks / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((Ticks / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((Ticks / TimeSpan::TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((Ticks / TimeSpan::TicksPerMillisecond) % 1000); }
    // 0 = Sunday ... 6 = Saturday.
    int DayOfWeek() const { return static_cast<int>((Ticks / TimeSpan::TicksPerDay + 1) % 7); }
    int DayOfYear() const;

    // Midnight of the same day.
    DateTime Date() const { return {Ticks - Ticks % TimeSpan::TicksPerDay}; }
    DateTime AddTicks(int64_t t) const { return {Ticks + t}; }
    // Each call drops the fraction of a tick: 1/60 s adds 166,666 ticks, so sixty such steps fall
    // 40 ticks short of a second.
    DateTime AddSeconds(double s) const { return {Ticks + static_cast<int64_t>(s * TimeSpan::TicksPerSecond)}; }
    DateTime AddMinutes(double m) const { return AddSeconds(m * 60); }
    DateTime AddHours(double h) const { return AddSeconds(h * 3600); }
    // A day is always 86,400 s here; no daylight saving is considered.
    DateTime AddDays(double d) const { return AddSeconds(d * 86400); }
    // A double cannot hold every present-day tick, so a trip through here and FromUnixSeconds may
    // shift a time by a few ticks; whole seconds come back exact.
    double UnixSeconds() const {
        return static_cast<double>(Ticks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
    }

    // Custom pattern of the letters yyyy, MM, M, dd, d, HH, H, mm, ss, fff; other
    // characters are copied.
    std::string ToString(std::string_view pattern = "yyyy-MM-dd HH:mm:ss") const;

    TimeSpan operator-(const DateTime& o) const { return {Ticks - o.Ticks}; }
    DateTime operator+(const TimeSpan& s) const { return {Ticks + s.Ticks}; }
    DateTime operator-(const TimeSpan& s) const { return {Ticks - s.Ticks}; }
    auto operator<=>(const DateTime&) const = default;
};

}  // namespace engine
