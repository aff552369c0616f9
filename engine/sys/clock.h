#pragma once
// Wall-clock time, injectable: game code asks Clock, tests install a FakeClock.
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
class FakeClock : public ClockSource {
public:
    explicit FakeClock(DateTime local = DateTime::FromParts(2026, 1, 1, 9, 0, 0),
                       TimeSpan offset = {8 * TimeSpan::TicksPerHour})
        : utc_(local - offset), offset_(offset) {}
    DateTime UtcNow() override { return utc_; }
    TimeSpan LocalOffset(DateTime) override { return offset_; }
    void SetLocal(DateTime local) { utc_ = local - offset_; }
    void Advance(double seconds) { utc_ = utc_.AddSeconds(seconds); }

private:
    DateTime utc_;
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
