// Every example script in scripts/play/ plays as written: each is run by the
// game program on a fresh data folder (a returning player's script by the test
// it names, on the save that test prepares) with the options its own run line names
// (--seed, --audit), its screenshots and dumps sent to a folder of the test's,
// and must end with status 0, no unexpected error and every picture it takes.
// A headless run given no data folder plays on a fresh one, never on a save.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/game/frontend/game_run.h"
#include "tests/support/test_world.h"

namespace {

std::string PlayFolder() { return std::string(PROJECT_ASSETS_DIR) + "/../scripts/play"; }

std::vector<std::string> PlayScripts() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(PlayFolder()))
        if (entry.path().extension() == ".txt") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The options of the script's run line ("# ... game --headless ... --script scripts/play/NAME"):
// --audit and --seed N, the rest being the test's own.
struct RunLine {
    bool found = false;
    std::string options;
};

RunLine RunLineOf(const std::string& text, const std::string& name) {
    RunLine line;
    std::smatch m;
    std::regex run("#[^\n]*game --headless([^\n]*)--script scripts/play/" + std::regex_replace(name, std::regex("\\."), "\\."));
    if (!std::regex_search(text, m, run)) return line;
    line.found = true;
    std::string flags = m[1];
    if (flags.find("--audit") != std::string::npos) line.options += " --audit";
    std::smatch seed;
    if (std::regex_search(flags, seed, std::regex("--seed ([0-9]+)"))) line.options += " --seed " + seed[1].str();
    return line;
}

// The file names of the script's screenshot and dump lines.
std::vector<std::string> OutputsOf(const std::string& text) {
    std::vector<std::string> files;
    std::regex output("^(screenshot|dump) +([^ \n]+)");
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        if (std::regex_search(l, m, output)) files.push_back(std::filesystem::path(m[2].str()).filename().string());
    }
    return files;
}

class PlayScript : public ::testing::TestWithParam<std::string> {};

TEST_P(PlayScript, PlaysAsWrittenOnAFreshDataFolder) {
    const std::string name = GetParam();
    const std::string path = PlayFolder() + "/" + name;
    std::string text = testsupport::ReadText(path);
    ASSERT_FALSE(text.empty()) << path;
    // A script for a returning player is played by its own test, on the save that test prepares.
    std::smatch prepared;
    if (std::regex_search(text, prepared, std::regex("# Tested on a prepared save by (tests/[^ \n]+)"))) {
        std::string test = testsupport::ReadText(std::string(PROJECT_ASSETS_DIR) + "/../" + prepared[1].str());
        EXPECT_NE(test.find("scripts/play/" + name), std::string::npos) << prepared[1] << " does not play " << name;
        return;
    }
    RunLine line = RunLineOf(text, name);
    ASSERT_TRUE(line.found) << name << " names no run line \"game --headless ... --script scripts/play/" << name
                            << "\" in its comments";
    testsupport::TempDir dir;
    frontend::Outcome run = frontend::RunGame("--headless" + line.options + " --data-dir " + dir.path() +
                                              "/data --shots " + dir.path() + "/shots --script " + path);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(frontend::Joined(frontend::UnexpectedErrors(run.output)), "");
    for (const std::string& file : OutputsOf(text))
        EXPECT_TRUE(std::filesystem::exists(dir.path() + "/shots/" + file)) << file << " not written";
}

std::string NameOf(const ::testing::TestParamInfo<std::string>& info) {
    return std::regex_replace(std::filesystem::path(info.param).stem().string(), std::regex("[^A-Za-z0-9]"), "_");
}

INSTANTIATE_TEST_SUITE_P(Examples, PlayScript, ::testing::ValuesIn(PlayScripts()), NameOf);

// Two headless runs without --data-dir both start as new players: neither
// finds the other's progress nor the home save.
TEST(HeadlessRun, WithoutADataFolderEachRunIsANewPlayer) {
    testsupport::TempDir dir;
    std::string script = frontend::WriteScript(dir, frontend::kBootScript);
    for (int run = 0; run < 2; ++run) {
        frontend::Outcome out =
            frontend::RunCommand("env -u XDG_DATA_HOME HOME=" + dir.path() + "/home TMPDIR=" + dir.path() + " " +
                                 GAME_BINARY + " --headless --seed 1 --script " + script);
        ASSERT_EQ(out.status, 0) << "run " << run << ":\n" << out.output;
        EXPECT_NE(out.output.find("fresh data folder"), std::string::npos) << out.output;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/home/.local/share/mergedefence")) << "a run wrote the home save";
}

}  // namespace
