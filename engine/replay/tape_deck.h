#pragma once
// What the recorder and the player of a run's tape share: the wall clock the
// game reads while a tape runs, a request's fingerprint, and inputs as tape
// events.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/host/host_bridge.h"
#include "engine/replay/run_tape.h"
#include "engine/sys/clock.h"
#include "engine/sys/device.h"
#include "engine/ui/event_system.h"

namespace engine {

class WebRequest;
class WebTap;

// The game's wall clock while a tape runs: it changes only where the tape
// notes it (the start of a frame, a moved clock, the frame's step), so that
// every reading inside a frame is one the replay gives back. Other threads
// may read it.
class TapeClock : public ClockSource {
public:
    // A clock reading that time, installed as the game's.
    static std::shared_ptr<TapeClock> Install(int64_t utc, int64_t offset) {
        auto clock = std::make_shared<TapeClock>();
        clock->Set(utc, offset);
        Clock::SetSource(clock);
        return clock;
    }
    DateTime UtcNow() override { return DateTime{utc_.load()}; }
    TimeSpan LocalOffset(DateTime) override { return TimeSpan{offset_.load()}; }
    void Set(int64_t utc, int64_t offset) {
        utc_.store(utc);
        offset_.store(offset);
    }
    int64_t utc() const { return utc_.load(); }
    int64_t offset() const { return offset_.load(); }

private:
    std::atomic<int64_t> utc_{0}, offset_{0};
};

namespace tape {

// Method, address, headers and body of a request, as 16 hex digits.
std::string RequestHash(const WebRequest& request);

// An input as a tape event at that frame, and back (nothing for another kind).
TapeEvent FromInput(const InputEvent& e, int64_t frame);
std::optional<InputEvent> ToInput(const TapeEvent& e);

// The taps a tape runs with, at the event system, the host bridge, the web
// requests and the device's GUIDs. Installing them notes the calling thread as
// the game's.
struct Taps {
    std::function<void(const InputEvent&)> input;
    HostBridge::DeliveryTap host;
    std::shared_ptr<WebTap> web;
    Device::GuidTap guid = nullptr;
};
void InstallTaps(Taps taps);
void RemoveTaps();
// The thread that installed the taps is asking (other threads' GUIDs, such as
// the in-process services', are not the game's).
bool OnGameThread();

// The names of the draws the engine itself records.
inline constexpr const char* kGuidStream = "guid";

}  // namespace tape
}  // namespace engine
