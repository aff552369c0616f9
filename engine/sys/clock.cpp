/*
 * Answers the game's time questions from one replaceable source, which is the system clock until
 * SetSource installs another.
 */
#include "engine/sys/clock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {
std::shared_ptr<ClockSource>& Current() {
    static std::shared_ptr<ClockSource> source = std::make_shared<SystemClock>();
    return source;
}
}  // namespace

DateTime SystemClock::UtcNow() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // Whole ticks of 100 ns, the rest cut off: 1,234 ns give 12.
    auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    return {DateTime::UnixEpochTicks + ticks};
}

TimeSpan SystemClock::LocalOffset(DateTime utc) {
    // The offset is the one in force at utc, daylight saving included; 28,800 s east gives
    // 288,000,000,000 ticks.
    std::time_t t = static_cast<std::time_t>(utc.UnixSeconds());
    std::tm local{};
    localtime_r(&t, &local);
    return {static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond};
}

DateTime Clock::UtcNow() { return Current()->UtcNow(); }
DateTime Clock::Now() {
    // The offset is asked for this same reading, so the two agree across a daylight saving change.
    DateTime utc = Current()->UtcNow();
    return utc + Current()->LocalOffset(utc);
}
TimeSpan Clock::LocalOffset() { return Current()->LocalOffset(Current()->UtcNow()); }
void Clock::SetSource(std::shared_ptr<ClockSource> source) {
    Current() = source ? std::move(source) : std::make_shared<SystemClock>();
}

}  // namespace engine
