// The game killed with SIGKILL at random moments while it plays, fifty times
// over the same data folder: after each kill the stored record loads, and no
// progress that had been stored before the kill is gone. The store commits on
// its writer thread, so a kill may lose the saves made since the writer's last
// finished commit (the frame or two of one sync), never one that reached the
// disk: what a look at the disk saw during play is there after the kill, and a
// record read back is always a whole one of some moment of play.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "tests/reliability/child_game.h"
#include "tests/support/test_world.h"

namespace {

using reliability::StoredProgress;

constexpr int kKills = 50;
// Seconds of play a kill may take back: the saves of the last frames, which
// the writer had not committed yet. (Money is not compared: the player spends
// it in the activities, so less of it is no sign of a lost save.)
constexpr double kFramesLost = 1.0;

void ExpectNothingLost(const StoredProgress& before, const StoredProgress& after, int run) {
    SCOPED_TRACE("run " + std::to_string(run));
    ASSERT_TRUE(after.present) << "the stored player record is gone";
    EXPECT_GE(after.Level, before.Level) << "highest hero level";
    EXPECT_GE(after.videoNum, before.videoNum) << "videos watched";
    // A lost level steps back to the first level of its stage of five.
    EXPECT_GE(after.GameLevel, before.GameLevel - (before.GameLevel - 1) % 5) << "game level";
    // A record of an earlier moment has less time played: a kill may lose the
    // saves of the last frames, never a second of play that was stored.
    EXPECT_GE(after.TotalOnlineTime, before.TotalOnlineTime - kFramesLost) << "time played";
}

TEST(Durability, FiftyKillsAtRandomMomentsLoseNothingThatWasStored) {
    testsupport::TempDir dir;
    const std::string data = dir.path() + "/data";
    std::mt19937 random(20260101);
    auto millis = [&random](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };

    StoredProgress last;
    int killedWhileRunning = 0;
    for (int run = 0; run < kKills; ++run) {
        const std::string log = dir.path() + "/run" + std::to_string(run) + ".log";
        reliability::ChildGame game({"--headless", "--autoplay", "600", "--data-dir", data,
                                     "--seed", std::to_string(run + 1)},
                                    log);
        ASSERT_TRUE(game.started());
        // A look at what is stored while it plays, then the kill a moment later.
        std::this_thread::sleep_for(std::chrono::milliseconds(millis(30, 1500)));
        std::string error;
        std::optional<StoredProgress> during = reliability::LoadStored(data, &error);
        ASSERT_TRUE(during) << "run " << run
                            << ": the record stored during play does not load: " << error;
        if (during->present) ExpectNothingLost(last, *during, run);
        std::this_thread::sleep_for(std::chrono::milliseconds(millis(0, 300)));
        killedWhileRunning += game.Kill();

        std::optional<StoredProgress> after = reliability::LoadStored(data, &error);
        ASSERT_TRUE(after) << "run " << run
                           << ": the record stored at the kill does not load: " << error;
        if (during->present) ExpectNothingLost(*during, *after, run);
        if (last.present) ExpectNothingLost(last, *after, run);
        if (after->present) last = *after;

        // The launch after a kill loaded the record left by the kill before it.
        std::string output = reliability::ReadText(log);
        EXPECT_EQ(output.find("get error while load playerdata"), std::string::npos)
            << "run " << run << ":\n"
            << output;
        EXPECT_EQ(output.find("get error while save playerdata"), std::string::npos)
            << "run " << run;
    }
    EXPECT_EQ(killedWhileRunning, kKills) << "every kill must land while the game runs";
    // The runs together got somewhere: the record is a played one.
    ASSERT_TRUE(last.present);
    EXPECT_GT(last.GameLevel + last.Level + last.videoNum, 1 + 1 + 0)
        << "game level " << last.GameLevel << ", hero level " << last.Level << ", videos "
        << last.videoNum;
}

}  // namespace
