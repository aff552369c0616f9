#pragma once
// The one time that every daily, period and timer rule of the game goes by
// (sign-in, daily resets, offline energy, daily gold, the wheel's periods, the
// phone lottery, online time, the orchard, studies, the dividend pool).
//
// The device's clock is the player's to set. Now():
// - never goes back: with the clock set back it stays at the latest time seen,
//   so no reward, reset or refill comes that real time has not brought;
// - follows the game server once it has answered with its time (the HTTP
//   "Date" of an answer): that is real time, so a clock set wrongly ahead is
//   corrected, and a latest time seen that lies ahead of the server's (a
//   session played with such a clock) is brought back to it.
// A stamp a rule stored under a clock set wrongly ahead reads as made now
// (Stamp): the player loses at most the days that clock claimed, and nothing
// stays locked beyond the next real day.
//
// The latest time seen lives in the preference store under kSeenKey, so it
// holds across sessions; the server's time is known for the process only.
#include <cstdint>
#include <string_view>

#include "engine/sys/date_time.h"

namespace game {

class GameTime {
public:
    // Local time as the rules see it.
    static engine::DateTime Now();
    static int64_t NowTicks() { return Now().Ticks; }
    // A stored moment as a rule reads it: never later than Now().
    static engine::DateTime Stamp(engine::DateTime stored);
    static int64_t StampTicks(int64_t ticks) { return Stamp(engine::DateTime{ticks}).Ticks; }
    // True when a day has begun since the stored moment.
    static bool IsNewDay(int64_t storedTicks);

    // A game server's answer carried this "Date" header (ignored unless it
    // reads as an HTTP date).
    static void HeardServer(std::string_view httpDate);
    // The server's time is unknown again (a new session).
    static void Forget();
    // Whether a server's time is known in this process.
    static bool ServerKnown();

    static constexpr const char* kSeenKey = "GameTime_seen";
    // A device clock this close to the server's is taken as right: the date
    // of an answer has whole seconds and comes after the network's delay.
    static constexpr int64_t kSlackSeconds = 120;
    // The latest time seen is stored again once it moved this far.
    static constexpr int64_t kStoreEverySeconds = 60;

private:
    // Now() from the clock's time (the server's when known) and the latest
    // time seen in the store, which it moves on.
    static engine::DateTime FromStore(engine::DateTime now, bool server);
};

}  // namespace game
