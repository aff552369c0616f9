// The game program run as a player's or a CI's shell would run it.
#include <gtest/gtest.h>

#include "engine/io/json.h"
#include "game/app_entry.h"
#include "game/data/player_data.h"
#include "tests/game/frontend/game_run.h"

namespace {

using frontend::ArtColour;
using frontend::AtWorld;
using frontend::CellCentre;
using frontend::Hex;
using frontend::Near;
using frontend::Outcome;
using frontend::RunGame;
using frontend::WriteScript;

// One run for the suite: the start scene, the boot with the guide (which leaves a
// level-2 hero in cell 1), two buys (cells 0 and 2) and a merge of the two bought heroes.
class BootAndMerge : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new testsupport::TempDir;
        std::string d = dir_->path();
        std::string script =
            WriteScript(*dir_, "wait 0.3\nscreenshot " + d + "/start.png\n" +
                                   frontend::kBootScript + frontend::kCloseEntryPanels +
                                   "click BuyBtn\nwait 0.5\nclick BuyBtn\nwait 0.5\n"
                                   "screenshot " +
                                   d +
                                   "/grid.png\n"
                                   "drag PackageGrid/0 PackageGrid/2\nwait 1\n"
                                   "dump " +
                                   d + "/record.json\n");
        run_ = new Outcome(RunGame("--headless --seed 7 --data-dir " + d + "/data --script " +
                                   script + " --screenshot " + d + "/last.png"));
        show_ = new Outcome(RunGame("save show --data-dir " + d + "/data"));
    }
    static void TearDownTestSuite() {
        delete show_;
        delete run_;
        delete dir_;
    }
    static std::string Path(const std::string& name) { return dir_->path() + "/" + name; }

    // The heroes on the grid of a player record: cell index -> level.
    static std::map<int, int> Heroes(const engine::json::Json& record) {
        std::map<int, int> heroes;
        for (const auto& cell : record.at("ItemDatas"))
            if (cell.at("itemData").at("ItemType") == 1)
                heroes[cell.at("itemData").at("Index").get<int>()] =
                    cell.at("itemData").at("Level").get<int>();
        return heroes;
    }

    static testsupport::TempDir* dir_;
    static Outcome* run_;
    static Outcome* show_;
};
testsupport::TempDir* BootAndMerge::dir_ = nullptr;
Outcome* BootAndMerge::run_ = nullptr;
Outcome* BootAndMerge::show_ = nullptr;

TEST_F(BootAndMerge, TheDumpedRecordHoldsTheMergedHero) {
    ASSERT_EQ(run_->status, 0) << run_->output;
    auto record =
        engine::json::Json::parse(frontend::ReadText(Path("record.json")), nullptr, false);
    ASSERT_FALSE(record.is_discarded()) << frontend::ReadText(Path("record.json"));
    EXPECT_FALSE(record.at("GUID").get<std::string>().empty());
    EXPECT_EQ(record.at("Level"), 2);
    EXPECT_EQ(Heroes(record), (std::map<int, int>{{1, 2}, {2, 2}}));
}

TEST_F(BootAndMerge, TheSaveToolShowsTheSameGrid) {
    ASSERT_EQ(show_->status, 0) << show_->output;
    auto saved = engine::json::Json::parse(show_->output, nullptr, false);
    ASSERT_FALSE(saved.is_discarded()) << show_->output;
    const engine::json::Json* player = nullptr;
    for (const auto& [key, value] : saved.items())
        if (key.rfind("Player", 0) == 0) player = &value;
    ASSERT_TRUE(player) << show_->output;
    EXPECT_EQ(player->at("Level"), 2);
    EXPECT_EQ(Heroes(*player), (std::map<int, int>{{1, 2}, {2, 2}}));
}

TEST_F(BootAndMerge, ScreenshotsOfBothScenesAreDrawn) {
    ASSERT_EQ(run_->status, 0) << run_->output;
    EXPECT_NE(run_->output.find("screenshot: " + Path("last.png")), std::string::npos)
        << run_->output;
    for (const char* name : {"start.png", "grid.png", "last.png"}) {
        auto png = engine::ReadPng(Path(name));
        ASSERT_TRUE(png) << name;
        EXPECT_EQ(png->width, 720);
        EXPECT_EQ(png->height, 1280);
        EXPECT_GT(frontend::Colors(*png), 20u)
            << name;  // shapes and anti-aliased text, not a blank frame
    }
    // The start button stands out from the start scene's background.
    auto start = engine::ReadPng(Path("start.png"));
    ASSERT_TRUE(start);
    EXPECT_NE(AtWorld(*start, 0, -250), AtWorld(*start, 0, -100));
}

TEST_F(BootAndMerge, TheMainSceneShowsTheGridWithTheBoughtHeroes) {
    auto grid = engine::ReadPng(Path("grid.png"));
    ASSERT_TRUE(grid) << run_->output;
    testsupport::TestWorld world;  // the shipped sprite catalogues
    // An empty cell shows its picture there; between the cells the board's shows.
    glm::vec4 cell = ArtColour("ui_grid_cell", {144, 144}, {0, -22});
    ASSERT_GE(cell.a, 0.99f);
    for (int i = 0; i < 12; ++i) {
        glm::vec2 at = CellCentre(i);
        engine::RgbaImage::Pixel centre = AtWorld(*grid, at.x, at.y - 22);  // a hero's body
        // Cells 0 and 2 hold the bought heroes and cell 1 the guide's; the others are empty.
        if (i < 3)
            EXPECT_FALSE(Near(centre, cell)) << "cell " << i << " " << Hex(centre);
        else
            EXPECT_TRUE(Near(centre, cell)) << "cell " << i << " " << Hex(centre);
        if (i % 4 != 3) {
            glm::vec2 gap = at + glm::vec2(75, 0);
            engine::RgbaImage::Pixel got = AtWorld(*grid, gap.x, gap.y);
            glm::vec4 back = ArtColour("ui_grid_bg", {620, 470}, gap - glm::vec2(0, -215));
            EXPECT_TRUE(Near(got, back)) << "right of cell " << i << " " << Hex(got);
        }
    }
}

TEST(GameProgram, AFailingScriptStopsTheRunWithTheLine) {
    testsupport::TempDir dir;
    std::string script = WriteScript(dir, "frames 2\nclick NoSuchButton\nquit\n");
    Outcome run = RunGame("--headless --data-dir " + dir.path() + " --script " + script);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(
        run.output.find("script.txt:2: click NoSuchButton: no active object \"NoSuchButton\""),
        std::string::npos)
        << run.output;
}

// A script sets one member of the record (a late-game balance to look at) and
// leaves the rest; an unknown member or a value that does not fit stops the run.
TEST(GameProgram, APlayerLineSetsOneMemberOfTheRecord) {
    testsupport::TempDir dir;
    std::string script = WriteScript(dir, std::string(frontend::kBootScript) + "dump before.json\nplayer Gold 123456789\n"
                                          "dump after.json\nplayer Gold \"many\"\nquit\n");
    Outcome run = RunGame("--headless --seed 1 --data-dir " + dir.path() + "/data --script " + script +
                          " --shots " + dir.path());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("player Gold \"many\""), std::string::npos) << run.output;
    auto before = engine::json::Json::parse(frontend::ReadText(dir.path() + "/before.json"), nullptr, false);
    auto after = engine::json::Json::parse(frontend::ReadText(dir.path() + "/after.json"), nullptr, false);
    ASSERT_FALSE(before.is_discarded());
    ASSERT_FALSE(after.is_discarded());
    EXPECT_EQ(after.at("Gold"), 123456789);
    after["Gold"] = before.at("Gold");
    EXPECT_EQ(after, before) << "nothing else changed";

    script = WriteScript(dir, std::string(frontend::kBootScript) + "player NoSuchMember 1\nquit\n", "unknown.txt");
    run = RunGame("--headless --seed 1 --data-dir " + dir.path() + "/data2 --script " + script);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("the player record has no member NoSuchMember"), std::string::npos) << run.output;
}

TEST(GameProgram, RewardedVideosShowOverTheGameAndCanBeCancelled) {
    // The hub's free-gold offer plays a rewarded video; its claim button waits
    // for the popup's feed ad first.
    testsupport::TempDir dir;
    std::string shot = dir.path() + "/video.png", dump = dir.path() + "/record.json";
    std::string script =
        WriteScript(dir, std::string(frontend::kBootScript) + frontend::kCloseEntryPanels +
                             "click AddGoldBtn\n"
                             "wait-for ui_getFreeGold/Window/SureBtn 5\n"
                             "wait 3\n"
                             "click ui_getFreeGold/Window/SureBtn\n"
                             "wait-for AdCancel 2\n"
                             "screenshot " +
                             shot +
                             "\n"
                             "click BuyBtn\n"  // the overlay lies on top and takes it
                             "click AdCancel\n"
                             "frames 2\n"
                             "ad fail\n"
                             "click ui_getFreeGold/Window/SureBtn\n"
                             "wait 1\n"
                             "dump " +
                             dump + "\n");
    Outcome run =
        RunGame("--headless --seed 3 --data-dir " + dir.path() + "/data --script " + script);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("rewarded video cancelled by the player"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("rewarded video 14 will fail"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("reward video success"), std::string::npos) << run.output;

    // Neither video paid, and the tap on the buy button under the overlay bought nothing.
    auto record = engine::json::Json::parse(frontend::ReadText(dump), nullptr, false);
    ASSERT_FALSE(record.is_discarded()) << run.output;
    EXPECT_EQ(record.at("Gold"), game::PlayerData{}.Gold);
    // The only hero is the guide's level-2 hero in cell 1.
    for (const auto& cell : record.at("ItemDatas"))
        if (cell.at("index") != 1) {
            EXPECT_EQ(cell.at("itemData").at("ItemType"), 0) << cell;
        }

    auto png = engine::ReadPng(shot);
    ASSERT_TRUE(png);
    // The ad's picture covers the middle of the screen, and its cancel button
    // shows (the popup's feed ad does not cover it).
    engine::RgbaImage::Pixel mid = png->At(360, 560);
    EXPECT_GT(mid.r, 200);
    EXPECT_LT(mid.b, 80);
    EXPECT_TRUE(Near(AtWorld(*png, -140, -330), {0.45f, 0.45f, 0.5f, 1.f}))
        << Hex(AtWorld(*png, -140, -330));
}

TEST(GameProgram, BoundedRunsAndBadOptions) {
    testsupport::TempDir dir;
    Outcome frames = RunGame("--headless --frames 5 --data-dir " + dir.path());
    EXPECT_EQ(frames.status, 0) << frames.output;
    EXPECT_NE(frames.output.find("game: 5 frames"), std::string::npos) << frames.output;

    Outcome seconds = RunGame("--headless --seconds 2 --data-dir " + dir.path());
    EXPECT_EQ(seconds.status, 0) << seconds.output;
    EXPECT_NE(seconds.output.find("game: 120 frames, 2.0 s of game time"), std::string::npos)
        << seconds.output;

    for (const char* bad :
         {"--frobnicate", "--seed", "--seed -3", "--frames many", "--seconds -1"}) {
        Outcome run = RunGame(std::string(bad) + " --headless --data-dir " + dir.path());
        EXPECT_EQ(run.status, 2) << bad << ": " << run.output;
        EXPECT_NE(run.output.find("usage: game"), std::string::npos) << bad;
    }
    Outcome missing = RunGame("--headless --frames 1 --data-dir " + dir.path() + " --settings " +
                              dir.path() + "/none.json");
    EXPECT_EQ(missing.status, 4) << missing.output;
    EXPECT_NE(missing.output.find("game: error: " + dir.path() + "/none.json: missing or unreadable"),
              std::string::npos)
        << missing.output;
}

}  // namespace
