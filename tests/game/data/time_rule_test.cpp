// The game's time against a clock the player sets: set back, it gives nothing
// that real time has not; set wrongly ahead and then corrected (the game
// server's date tells), it costs at most the days it claimed.
#include <gtest/gtest.h>

#include "engine/io/prefs.h"
#include "engine/net/http_date.h"
#include "engine/sys/clock.h"
#include "game/data/player_data.h"
#include "game/data/roulette_data.h"
#include "game/data/technology_data.h"
#include "game/foundation/game_time.h"
#include "tests/game/data/data_fixture.h"

using datatest::At;
using game::GameTime;
using game::PlayerData;

namespace {

class TimeRule : public datatest::DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        GameTime::Forget();
        SetConfig({{"MaxEnergy", "1000"}, {"CreateEnergyTime", "300"}, {"RouletteCount", "5"}});
    }
    void TearDown() override {
        GameTime::Forget();
        DataFixture::TearDown();
    }
    // The device clock shows local time device; the game server answers with
    // the real local time real.
    void Clocks(engine::DateTime device, std::optional<engine::DateTime> real = std::nullopt) {
        world.clock().SetLocal(device);
        if (real) GameTime::HeardServer(engine::HttpDate(*real - engine::Clock::LocalOffset()));
    }
    // A new session: the record loaded again, the server's time unknown until
    // it answers.
    void NewSession(engine::DateTime device, std::optional<engine::DateTime> real = std::nullopt) {
        GameTime::Forget();
        Clocks(device, real);
        Data();
    }
};

}  // namespace

TEST_F(TimeRule, TheGameTimeNeverGoesBackAndHoldsAcrossSessions) {
    world.clock().SetLocal(At(2026, 3, 5, 12));
    EXPECT_EQ(GameTime::Now(), At(2026, 3, 5, 12));
    world.clock().SetLocal(At(2026, 3, 4, 9));
    EXPECT_EQ(GameTime::Now(), At(2026, 3, 5, 12));
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(world.dataDir());
    EXPECT_EQ(GameTime::Now(), At(2026, 3, 5, 12));
    world.clock().SetLocal(At(2026, 3, 5, 12, 30));
    EXPECT_EQ(GameTime::Now(), At(2026, 3, 5, 12, 30));
}

// The time seen is read again whenever the store may have changed, even while
// the clock stands still: a time seen that is removed or replaced counts at once.
TEST_F(TimeRule, TheTimeSeenCountsAtOnceWhenTheStoreChangesUnderAStillClock) {
    world.clock().SetLocal(At(2026, 3, 5, 12));
    EXPECT_EQ(GameTime::Now(), At(2026, 3, 5, 12));
    engine::PlayerPrefs::SetString(GameTime::kSeenKey, std::to_string(At(2026, 3, 6, 8).Ticks));
    EXPECT_EQ(GameTime::Now(), At(2026, 3, 6, 8));
    engine::PlayerPrefs::DeleteKey(GameTime::kSeenKey);
    EXPECT_EQ(GameTime::Now(), At(2026, 3, 5, 12));
    engine::PlayerPrefs::SetString(GameTime::kSeenKey, std::to_string(At(2026, 3, 7, 8).Ticks));
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(world.dataDir());
    EXPECT_EQ(GameTime::Now(), At(2026, 3, 7, 8));
}

TEST_F(TimeRule, TheServersDateCorrectsAClockAheadAndIgnoresWhatIsNoDate) {
    world.clock().SetLocal(At(2027, 3, 5, 12));  // a year ahead
    EXPECT_EQ(GameTime::Now(), At(2027, 3, 5, 12));
    GameTime::HeardServer("yesterday");
    EXPECT_FALSE(GameTime::ServerKnown());
    GameTime::HeardServer(engine::HttpDate(At(2026, 3, 5, 12) - engine::Clock::LocalOffset()));
    EXPECT_TRUE(GameTime::ServerKnown());
    EXPECT_EQ(GameTime::Now(), At(2026, 3, 5, 12));
    world.clock().Advance(90);
    EXPECT_EQ(GameTime::Now(), At(2026, 3, 5, 12, 1, 30));
    EXPECT_EQ(engine::ParseHttpDate("Thu, 05 Mar 2026 04:00:00 GMT"), At(2026, 3, 5, 4));
    EXPECT_EQ(engine::HttpDate(At(2026, 3, 5, 4)), "Thu, 05 Mar 2026 04:00:00 GMT");
}

// Signed on day 1 of a cycle; the clock set back before the cycle's start
// neither restarts the cycle nor opens another sign-in, with or without the
// server's date; the next real day is day 2.
TEST_F(TimeRule, TheSignInCycleIgnoresAClockSetBack) {
    for (bool server : {false, true}) {
        SCOPED_TRACE(server ? "the server answers" : "no server");
        engine::PlayerPrefs::DeleteAll();
        NewSession(At(2026, 3, 5, 9));
        PlayerData& p = Player();
        ASSERT_TRUE(p.SignData.CanSignToday());
        p.SignData.MarkSigned();
        Data(false).SavePlayerData();
        const std::string start = p.SignData.StartTime;

        NewSession(At(2026, 3, 2, 9), server ? std::optional(At(2026, 3, 5, 10)) : std::nullopt);
        EXPECT_EQ(Player().SignData.StartTime, start);
        EXPECT_FALSE(Player().SignData.CanSignToday());
        EXPECT_EQ(Player().SignData.GetCurDayNum(), 1);
        if (!server) {
            world.clock().SetLocal(At(2026, 3, 4, 9));
            Data();
            EXPECT_FALSE(Player().SignData.CanSignToday());
        }

        NewSession(At(2026, 3, 6, 9), server ? std::optional(At(2026, 3, 6, 9)) : std::nullopt);
        EXPECT_TRUE(Player().SignData.CanSignToday());
        EXPECT_EQ(Player().SignData.GetCurDayNum(), 2);
    }
}

// A session played with the clock a year ahead, then the clock corrected:
// the server's date shows the session's stamps were ahead; today counts as
// done, and the next real day brings the sign-in, the daily gold, the resets
// and the offline energy.
TEST_F(TimeRule, AYearAheadThenCorrectedCostsAtMostThatDay) {
    NewSession(At(2026, 3, 5, 9));
    Data(false).SavePlayerData();
    NewSession(At(2027, 3, 5, 9));  // no answer from the server in this session
    Player().SignData.MarkSigned();
    Player().Energy = 0;
    Player().DailyDrawCount = 4;
    Data(false).SavePlayerData();
    EXPECT_EQ(Player().LoginDateTime, "2027-03-05 09:00:00");

    NewSession(At(2026, 3, 5, 12), At(2026, 3, 5, 12));
    EXPECT_EQ(GameTime::Now(), At(2026, 3, 5, 12));
    EXPECT_FALSE(Player().SignData.CanSignToday()) << "the day claimed ahead is today's";
    EXPECT_EQ(Player().DailyDrawCount, 4);
    Player().Gold = 3;
    Data(false).SavePlayerData();

    NewSession(At(2026, 3, 6, 9), At(2026, 3, 6, 9));
    EXPECT_TRUE(Player().SignData.CanSignToday());
    EXPECT_EQ(Player().DailyDrawCount, 0);
    EXPECT_EQ(Player().LoginDateTime, "2026-03-06 09:00:00");
    EXPECT_EQ(Player().Gold, 10);
    // 21 hours away at one energy per 300 s.
    EXPECT_EQ(Player().Energy, 21 * 3600 / 300);
}

// Periods at 00:00, 12:00 and 18:00: moving the clock between 09:00 and 13:00
// gives no new spins; the next morning's period does.
TEST_F(TimeRule, TheWheelsPeriodsFollowTheDayAndIgnoreAClockSetBack) {
    NewSession(At(2026, 3, 5, 13));
    game::RouletteData& wheel = Player().RouletteData;
    EXPECT_EQ(wheel.LeaveCount(), 5);
    wheel.TodayCount = 5;
    EXPECT_EQ(wheel.LeaveCount(), 0);
    for (int hour : {9, 13, 9, 13}) {
        world.clock().SetLocal(At(2026, 3, 5, hour));
        EXPECT_EQ(wheel.LeaveCount(), 0) << hour;
    }
    world.clock().SetLocal(At(2026, 3, 6, 9));
    EXPECT_EQ(wheel.LeaveCount(), 5) << "a new day's first period";
    wheel.TodayCount = 5;
    world.clock().SetLocal(At(2026, 3, 7, 0, 30));
    EXPECT_EQ(wheel.LeaveCount(), 5) << "midnight begins a period of the next day";
}

// A ten-minute study never shows more than ten minutes left, whatever the
// clock did.
TEST_F(TimeRule, AStudyNeverShowsMoreThanItTakes) {
    NewSession(At(2026, 3, 5, 12));
    game::TechonologyItemData study;
    study.StartTime = GameTime::Now().AddSeconds(600).Ticks;
    world.clock().SetLocal(At(2026, 3, 5, 11));
    EXPECT_EQ(study.SecondsLeft(GameTime::NowTicks(), 600), 600);
    world.clock().SetLocal(At(2026, 3, 5, 12, 5));
    EXPECT_EQ(study.SecondsLeft(GameTime::NowTicks(), 600), 300);

    // Started under a clock a day ahead, then corrected by the server.
    study.StartTime = At(2026, 3, 6, 12, 10).Ticks;
    Clocks(At(2026, 3, 5, 12, 5), At(2026, 3, 5, 12, 5));
    EXPECT_EQ(study.SecondsLeft(GameTime::NowTicks(), 600), 600);
    world.clock().Advance(600);
    EXPECT_EQ(study.SecondsLeft(GameTime::NowTicks(), 600), 0);
}
