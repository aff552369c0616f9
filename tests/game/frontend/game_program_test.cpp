// The game program run as a player's or a CI's shell would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <set>

#include "engine/render/png_image.h"
#include "tests/support/test_world.h"

namespace {

struct Outcome {
    int status = -1;
    std::string output;  // stdout and stderr
};

Outcome RunGame(const std::string& args) {
    std::string command = std::string(GAME_BINARY) + " " + args + " 2>&1";
    Outcome out;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.output.append(buf, n);
    int raw = pclose(pipe);
    out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

std::string WriteScript(const testsupport::TempDir& dir, const std::string& text) {
    std::string path = dir.path() + "/script.txt";
    std::ofstream(path) << text;
    return path;
}

size_t Colors(const engine::RgbaImage& img) {
    std::set<uint32_t> colors;
    for (size_t i = 0; i < img.pixels.size(); i += 4)
        colors.insert(img.pixels[i] << 16 | img.pixels[i + 1] << 8 | img.pixels[i + 2]);
    return colors.size();
}

// The boot of a new player against the in-process dev services: the start
// button, the real-name form, the server connection and the main scene.
const char* kBootScript =
    "expect-scene start\n"
    "wait-for StartBtn\n"
    "wait 0.5\n"
    "click StartBtn\n"
    "wait-for txtName 10\n"
    "type txtName 张三\n"
    "type txtId 11010519491231002X\n"
    "click btnSure\n"
    "wait-for UIManager 15\n"
    "expect-scene main\n";

TEST(GameProgram, AHeadlessScriptedRunBootsIntoTheMainSceneAndTakesScreenshots) {
    testsupport::TempDir dir;
    std::string mid = dir.path() + "/start.png", last = dir.path() + "/last.png", dump = dir.path() + "/p.json";
    std::string script = WriteScript(dir, std::string("wait 0.3\nscreenshot ") + mid + "\n" + kBootScript +
                                              "wait 1\ndump " + dump + "\n");
    Outcome run = RunGame("--headless --seed 7 --data-dir " + dir.path() + "/data --script " + script +
                          " --screenshot " + last);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("screenshot: " + last), std::string::npos) << run.output;
    for (const std::string& path : {mid, last}) {
        auto png = engine::ReadPng(path);
        ASSERT_TRUE(png) << path;
        EXPECT_EQ(png->width, 720);
        EXPECT_EQ(png->height, 1280);
        EXPECT_GT(Colors(*png), 20u) << path;  // shapes and anti-aliased text, not a blank frame
    }
    std::ifstream in(dump);
    std::string record((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(record.find("\"GUID\""), std::string::npos) << record;
}

TEST(GameProgram, AFailingScriptStopsTheRunWithTheLine) {
    testsupport::TempDir dir;
    std::string script = WriteScript(dir, "frames 2\nclick NoSuchButton\nquit\n");
    Outcome run = RunGame("--headless --data-dir " + dir.path() + " --script " + script);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("script.txt:2: click NoSuchButton: no active object \"NoSuchButton\""),
              std::string::npos)
        << run.output;
}

TEST(GameProgram, RewardedVideosShowOverTheGameAndCanBeCancelled) {
    GTEST_SKIP() << "needs a rewarded-video button on the main scene";
    testsupport::TempDir dir;
    std::string shot = dir.path() + "/video.png";
    std::string script = WriteScript(dir, "click VideoBtn\n"
                                          "wait-for AdCancel 2\n"
                                          "screenshot " + shot + "\n"
                                          "click StartBtn\n"  // the overlay lies on top and takes it
                                          "click AdCancel\n"
                                          "frames 2\n"
                                          "ad fail\n"
                                          "click VideoBtn\n"
                                          "wait 1\n");
    Outcome run = RunGame("--headless --data-dir " + dir.path() + " --script " + script);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("rewarded video cancelled by the player"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("the start button was pressed"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("rewarded video 1 will fail"), std::string::npos) << run.output;
    auto png = engine::ReadPng(shot);
    ASSERT_TRUE(png);
    // The ad's picture covers the middle of the screen.
    engine::RgbaImage::Pixel mid = png->At(360, 560);
    EXPECT_GT(mid.r, 200);
    EXPECT_LT(mid.b, 80);
}

TEST(GameProgram, BoundedRunsAndBadOptions) {
    testsupport::TempDir dir;
    Outcome frames = RunGame("--headless --frames 5 --data-dir " + dir.path());
    EXPECT_EQ(frames.status, 0) << frames.output;
    EXPECT_NE(frames.output.find("game: 5 frames"), std::string::npos) << frames.output;

    Outcome seconds = RunGame("--headless --seconds 2 --data-dir " + dir.path());
    EXPECT_EQ(seconds.status, 0) << seconds.output;
    EXPECT_NE(seconds.output.find("game: 120 frames, 2.0 s of game time"), std::string::npos) << seconds.output;

    for (const char* bad : {"--frobnicate", "--seed", "--seed -3", "--frames many", "--seconds -1"}) {
        Outcome run = RunGame(std::string(bad) + " --headless --data-dir " + dir.path());
        EXPECT_EQ(run.status, 2) << bad << ": " << run.output;
        EXPECT_NE(run.output.find("usage: game"), std::string::npos) << bad;
    }
    Outcome missing = RunGame("--headless --frames 1 --data-dir " + dir.path() + " --settings " + dir.path() +
                              "/none.json");
    EXPECT_EQ(missing.status, 2) << missing.output;
    EXPECT_NE(missing.output.find("cannot read the settings file"), std::string::npos) << missing.output;
}

}  // namespace
