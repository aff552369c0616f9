// The autoplay player through the game program, and the headless demo of `make run`.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "game/app_entry.h"
#include "game/scenes/autoplayer.h"
#include "tests/game/frontend/game_run.h"

namespace {

using frontend::Joined;
using frontend::Outcome;
using frontend::UnexpectedErrors;
using frontend::RunCommand;
using frontend::RunGame;

struct Summary {
    int gameLevel = -1, playerLevel = -1, heroLevel = -1, videos = -1, merges = -1, kills = -1;
    long long money = -1, ingots = -1;
};

std::optional<Summary> ParseSummary(const std::string& output) {
    auto at = output.find("autoplay: ");
    if (at == std::string::npos) return std::nullopt;
    Summary s;
    int read = std::sscanf(output.c_str() + at,
                           "autoplay: %*f min: game level %d, player level %d, highest hero level %d, "
                           "money %lld, ingots %lld, videos watched %d, merges %d, kills %d",
                           &s.gameLevel, &s.playerLevel, &s.heroLevel, &s.money, &s.ingots, &s.videos,
                           &s.merges, &s.kills);
    if (read != 8) return std::nullopt;
    return s;
}

TEST(Autoplay, IdentityNumbersCarryTheirCheckCharacter) {
    struct Case {
        const char* first17;
        const char* whole;
    };
    // Published sample numbers, among them one ending in X and one in 0.
    const Case cases[] = {
        {"11010519491231002", "11010519491231002X"},
        {"44052418800101001", "440524188001010014"},
        {"11010119800101001", "110101198001010010"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::AutoplayPlayer::WithCheckCharacter(c.first17), c.whole);
}

TEST(Autoplay, ThreeMinutesOfPlayWithoutAnErrorLine) {
    testsupport::TempDir dir;
    std::string shot = dir.path() + "/last.png";
    // A seed whose battle opens no cash popup in the run's last seconds, whose
    // close button would come only after the run has ended.
    Outcome run = RunGame("--headless --seed 12 --autoplay 3 --data-dir " + dir.path() +
                          "/data --screenshot " + shot);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Joined(UnexpectedErrors(run.output)), "");
    EXPECT_NE(run.output.find("game: 10800 frames, 180.0 s of game time"), std::string::npos)
        << run.output;

    auto summary = ParseSummary(run.output);
    ASSERT_TRUE(summary) << run.output;
    // Three minutes of buying and merging climb the hero levels and clear stages;
    // the offered videos were watched and paid in ingots.
    EXPECT_GE(summary->heroLevel, 5);
    EXPECT_GE(summary->gameLevel, 3);
    EXPECT_GE(summary->playerLevel, 2);
    EXPECT_GE(summary->merges, 20);
    EXPECT_GT(summary->kills, 0);
    EXPECT_GT(summary->videos, 0);
    EXPECT_GT(summary->ingots, 0);
    EXPECT_GT(summary->money, 0);

    // The run ends on the board, not on an ad or a popup: the grid's background
    // shows undimmed between the cells.
    auto png = engine::ReadPng(shot);
    ASSERT_TRUE(png);
    EXPECT_GT(frontend::Colors(*png), 20u);
    testsupport::TestWorld world;  // the shipped sprite catalogues
    glm::vec2 gap = frontend::CellCentre(0) + glm::vec2(75, 0);
    glm::vec4 back = frontend::ArtColour("ui_grid_bg", {620, 470}, gap - glm::vec2(0, -215));
    EXPECT_TRUE(frontend::Near(frontend::AtWorld(*png, gap.x, gap.y), back))
        << frontend::Hex(frontend::AtWorld(*png, gap.x, gap.y));
}

// The same seed at a person's pace with videos of a realistic length: fewer
// actions and videos fit in the same game time, and the run still plays.
TEST(Autoplay, AHumanPaceAndLongVideosPlayLessInTheSameTime) {
    testsupport::TempDir dir;
    Outcome fast = RunGame("--headless --seed 11 --autoplay 2 --data-dir " + dir.path() + "/fast");
    Outcome human = RunGame("--headless --seed 11 --autoplay 2 --pace 1,2 --video-seconds 30 --data-dir " +
                            dir.path() + "/human");
    ASSERT_EQ(fast.status, 0) << fast.output;
    ASSERT_EQ(human.status, 0) << human.output;
    EXPECT_EQ(Joined(UnexpectedErrors(human.output)), "");
    auto f = ParseSummary(fast.output), h = ParseSummary(human.output);
    ASSERT_TRUE(f && h) << fast.output << human.output;
    EXPECT_GT(h->kills, 0);
    EXPECT_LT(h->merges, f->merges);
    EXPECT_LT(h->videos, f->videos);
}

// A player who declines the popups' videos watches fewer of them on the same seed
// and still plays the board.
TEST(Autoplay, AShareOfOptionalVideosIsWatched) {
    testsupport::TempDir dir;
    Outcome all = RunGame("--headless --seed 11 --autoplay 2 --data-dir " + dir.path() + "/all");
    Outcome none = RunGame("--headless --seed 11 --autoplay 2 --video-share 0 --data-dir " + dir.path() + "/none");
    ASSERT_EQ(all.status, 0) << all.output;
    ASSERT_EQ(none.status, 0) << none.output;
    EXPECT_EQ(Joined(UnexpectedErrors(none.output)), "");
    auto a = ParseSummary(all.output), n = ParseSummary(none.output);
    ASSERT_TRUE(a && n) << all.output << none.output;
    EXPECT_GT(a->videos, 0);
    EXPECT_LT(n->videos, a->videos);
    EXPECT_GT(n->merges, 0);
}

TEST(Autoplay, APaceOrVideoLengthOutOfRangeIsAUsageError) {
    for (const char* bad : {"--pace 2,1", "--pace 0", "--pace x", "--video-seconds -1", "--video-seconds 5000",
                            "--video-share 1.5", "--video-share -1"}) {
        Outcome run = RunGame(std::string("--headless --autoplay 1 ") + bad);
        EXPECT_EQ(run.status, 2) << bad << "\n" << run.output;
    }
}

// The schedule of sessions across days: each session a run on the same
// folder, its clock a day on from the one before.
TEST(Autoplay, SessionsOnFollowingDaysKeepTheRecordAndMoveTheClock) {
    testsupport::TempDir dir;
    std::string script = std::string(PROJECT_ASSETS_DIR) + "/../scripts/play/days.sh";
    Outcome days = RunCommand("GAME=" + std::string(GAME_BINARY) + " bash " + script + " " + dir.path() +
                              "/data 2 1 1 2026-03-02");
    ASSERT_EQ(days.status, 0) << days.output;
    EXPECT_NE(days.output.find("day 2 session 1 at 2026-03-03 09:00:00"), std::string::npos) << days.output;
    Outcome show = RunGame("save show --data-dir " + dir.path() + "/data");
    ASSERT_EQ(show.status, 0) << show.output;
    EXPECT_NE(show.output.find("\"RegisterDateTime\": \"2026-03-02 09:00:00\""), std::string::npos) << show.output;
    EXPECT_NE(show.output.find("\"LoginDateTime\": \"2026-03-03 09:00:00\""), std::string::npos) << show.output;
    // The player signed in on each day, through the sign-in panel that opens on entry.
    auto list = show.output.find("\"SignTimeList\"");
    ASSERT_NE(list, std::string::npos) << show.output;
    std::string signs = show.output.substr(list, show.output.find(']', list) - list);
    EXPECT_NE(signs.find("\"2026-03-02\""), std::string::npos) << signs;
    EXPECT_NE(signs.find("\"2026-03-03\""), std::string::npos) << signs;
    EXPECT_NE(days.output.find("ui_sign SignButton 1"), std::string::npos) << days.output;
}

TEST(Autoplay, TheHeadlessDemoPrintsTheSummaryAndTheScreenshotPath) {
    testsupport::TempDir dir;
    std::string script = std::string(PROJECT_ASSETS_DIR) + "/../scripts/run.sh";
    Outcome run = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR=" + dir.path() + " bash " +
                             script + " " + GAME_BINARY);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("running the headless demo"), std::string::npos) << run.output;
    EXPECT_TRUE(ParseSummary(run.output)) << run.output;
    const std::string marker = "run: screenshot of the final frame: ";
    auto at = run.output.find(marker);
    ASSERT_NE(at, std::string::npos) << run.output;
    std::string shot = run.output.substr(at + marker.size());
    shot = shot.substr(0, shot.find_first_of(" \t\r\n"));
    auto png = engine::ReadPng(shot);
    ASSERT_TRUE(png) << shot;
    EXPECT_GT(frontend::Colors(*png), 20u);
}

}  // namespace
