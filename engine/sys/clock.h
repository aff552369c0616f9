#pragma once
// Wall-clock time, injectable: game code asks Clock, tests install a FakeClock.
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/sys/date_time.h"

namespace engine {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual DateTime UtcNow() = 0;
    // Local time minus UTC at that moment.
    virtual TimeSpan LocalOffset(DateTime utc) = 0;
};

class SystemClock : public ClockSource {
public:
    DateTime UtcNow() override;
    TimeSpan LocalOffset(DateTime utc) override;
};

// A clock that moves only when told to. Its local offset is fixed (default +8 h).
// It may be read from other threads (loopback services sharing the game's time)
// while the game thread moves it.
class FakeClock : public ClockSource {
public:
    explicit FakeClock(DateTime local = DateTime::FromParts(2026, 1, 1, 9, 0, 0),
                       TimeSpan offset = {8 * TimeSpan::TicksPerHour})
        : utcTicks_((local - offset).Ticks), offset_(offset) {}
    DateTime UtcNow() override { return DateTime{utcTicks_.load()}; }
    TimeSpan LocalOffset(DateTime) override { return offset_; }
    void SetLocal(DateTime local) { utcTicks_.store((local - offset_).Ticks); }
    void Advance(double seconds) { utcTicks_.store(UtcNow().AddSeconds(seconds).Ticks); }

private:
    std::atomic<int64_t> utcTicks_;
    TimeSpan offset_;
};

class Clock {
public:
    static DateTime Now();     // local wall-clock time
    static DateTime UtcNow();  // universal time
    static TimeSpan LocalOffset();
    // Installs a source; nullptr returns to the system clock.
    static void SetSource(std::shared_ptr<ClockSource> source);
};

}  // namespace engine
