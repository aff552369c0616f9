/*
 * Gives the game's time from the device clock, the offset heard from the game server and the
 * latest time stored in the preferences. HeardServer sets the offset, Now adds it and passes the
 * result to FromStore, which holds time from going back and moves the stored time on. Stamp and
 * IsNewDay read stored moments against Now. The offset and its flag are shared between threads,
 * while the last answer is cached per thread.
 */
#include "game/foundation/game_time.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "engine/io/prefs.h"
#include "engine/net/http_date.h"
#include "engine/sys/clock.h"
#include "engine/sys/log.h"

namespace game {
namespace {

using engine::DateTime;
using engine::TimeSpan;

// HeardServer stores the offset before this flag and Now loads the flag first, so a reader that
// sees true also sees an offset already set.
std::atomic<bool> gServerKnown{false};
std::atomic<int64_t> gServerOffset{0};  // server's time minus the device's, in ticks

// A closed store, an empty text, trailing characters and a negative number all read as 0, meaning
// no time seen yet.
int64_t Seen() {
    if (!engine::PlayerPrefs::IsOpen()) return 0;
    const std::string text = engine::PlayerPrefs::GetString(GameTime::kSeenKey);
    if (text.empty()) return 0;
    char* end = nullptr;
    long long ticks = std::strtoll(text.c_str(), &end, 10);
    return end && *end == '\0' && ticks > 0 ? ticks : 0;
}

void StoreSeen(int64_t ticks) {
    if (engine::PlayerPrefs::IsOpen()) engine::PlayerPrefs::SetString(GameTime::kSeenKey, std::to_string(ticks));
}

}  // namespace

DateTime GameTime::Now() {
    const DateTime clock = engine::Clock::Now();
    const bool server = gServerKnown.load();
    const int64_t offset = server ? gServerOffset.load() : 0;
    // Asked many times a frame: with the same clock, server time and store as
    // at the last call the answer is the same (and that call left nothing more
    // to store), so it is given again without reading the store.
    struct Last {
        bool valid = false;
        int64_t clock = 0, offset = 0;
        bool server = false;
        uint64_t store = 0;
        DateTime answer;
    };
    // One cache per thread needs no lock.
    thread_local Last last;
    if (last.valid && last.clock == clock.Ticks && last.server == server && last.offset == offset &&
        last.store == engine::PlayerPrefs::Revision())
        return last.answer;
    DateTime answer = FromStore(server ? clock.AddTicks(offset) : clock, server);
    // The store's revision is read after FromStore, whose own write may have changed it; read
    // earlier, it could make the next call miss the cache.
    last = {true, clock.Ticks, offset, server, engine::PlayerPrefs::Revision(), answer};
    return answer;
}

DateTime GameTime::FromStore(DateTime now, bool server) {
    const int64_t seen = Seen();
    // With the server at 10:00 and the slack of 120 s, a seen time of 10:05 is brought back to
    // 10:00, while 10:01 falls through and is returned as it is.
    if (server && seen > now.AddSeconds(kSlackSeconds).Ticks) {
        // Seen under a clock that was ahead of real time: real time holds.
        engine::Log::Info("GameTime: the latest time seen, " + DateTime{seen}.ToString() +
                          ", was ahead of the game server's " + now.ToString() + "; the server's time holds");
        StoreSeen(now.Ticks);
        return now;
    }
    if (seen >= now.Ticks) return DateTime{seen};
    // A new date is stored at once: from 23:59:50 to 00:00:05 only 15 s pass, yet a restart must
    // not fall back to the day before.
    if (now.Ticks - seen >= kStoreEverySeconds * TimeSpan::TicksPerSecond || now.Date() != DateTime{seen}.Date())
        StoreSeen(now.Ticks);
    return now;
}

DateTime GameTime::Stamp(DateTime stored) {
    DateTime now = Now();
    return stored > now ? now : stored;
}

// Compares with today's midnight: a stamp of 23:50 yesterday gives true, one of exactly 00:00
// today false.
bool GameTime::IsNewDay(int64_t storedTicks) { return StampTicks(storedTicks) < Now().Date().Ticks; }

void GameTime::HeardServer(std::string_view httpDate) {
    std::optional<DateTime> utc = engine::ParseHttpDate(httpDate);
    if (!utc) return;
    // Both sides are UTC, so the difference holds no time zone and can be added to the local time
    // in Now. A device clock one hour ahead gives -3600 s.
    int64_t offset = utc->Ticks - engine::Clock::UtcNow().Ticks;
    if (std::llabs(offset) <= kSlackSeconds * TimeSpan::TicksPerSecond) offset = 0;
    if (!gServerKnown.load() || gServerOffset.load() != offset) {
        if (offset != 0)
            engine::Log::Info("GameTime: the device clock is " + std::to_string(offset / TimeSpan::TicksPerSecond) +
                              " s off the game server's; the server's time holds");
        gServerOffset.store(offset);
        gServerKnown.store(true);
    }
}

void GameTime::Forget() {
    gServerKnown.store(false);
    gServerOffset.store(0);
}

bool GameTime::ServerKnown() { return gServerKnown.load(); }

}  // namespace game
