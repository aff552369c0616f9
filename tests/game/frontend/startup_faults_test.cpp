// Damaged content at start: the program ends with one error line that names the
// file and the problem and a documented exit status, and opens no save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <sstream>

#include "game/foundation/startup_check.h"
#include "tests/game/frontend/game_run.h"

namespace {

namespace fs = std::filesystem;
using frontend::Outcome;
using frontend::RunGame;

using testsupport::ReadText;

// Replaces the first occurrence of from in the file.
void Edit(const fs::path& path, const std::string& from, const std::string& to) {
    std::string text = ReadText(path);
    auto at = text.find(from);
    // Text that is gone from the shipped file would leave the copy undamaged, so that counts as a
    // failure. The fatal assertion returns from Edit only, and the case goes on to run the game.
    ASSERT_NE(at, std::string::npos) << from << " not in " << path;
    text.replace(at, from.size(), to);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // game starts.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Replaces the whole file or creates it. The folder must exist already, since ofstream makes none.
void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The file as a download cut half-way leaves it.
void Cut(const fs::path& path) {
    std::string text = ReadText(path);
    Write(path, text.substr(0, text.size() / 2));
}

TEST(StartupFaults, EndWithOneLineNamingTheFileAndNoSaveIsOpened) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& assets)> damage;
        std::string file;  // relative to the assets folder
        std::string problem;
    } cases[] = {
        {"no assets folder", [](const fs::path& a) { fs::remove_all(a); }, "", "the assets folder is missing"},
        {"no settings", [](const fs::path& a) { fs::remove(a / "settings.json"); }, "settings.json",
         "missing or unreadable"},
        {"settings not JSON", [](const fs::path& a) { Write(a / "settings.json", "{\"SaveKey\": "); },
         "settings.json", "not JSON"},
        {"settings not an object", [](const fs::path& a) { Write(a / "settings.json", "[1, 2]"); },
         "settings.json", "not a settings object"},
        {"no save key", [](const fs::path& a) { Edit(a / "settings.json", "\"SaveKey\"", "\"OldSaveKey\""); },
         "settings.json", "SaveKey must be 32 characters"},
        {"short network key",
         [](const fs::path& a) { Edit(a / "settings.json", "\"NetworkKey\": \"", "\"NetworkKey\": \"x"); },
         "settings.json", "NetworkKey must be 16 characters"},
        {"a setting of the wrong type",
         [](const fs::path& a) { Edit(a / "settings.json", "\"GameServerTimeout\": 10", "\"GameServerTimeout\": \"ten\""); },
         "settings.json", "a setting has the wrong type"},
        {"no settings table", [](const fs::path& a) { fs::remove(a / "Config" / "Config.json"); },
         "Config/Config.json", "missing or unreadable"},
        {"a row value of the wrong type",
         [](const fs::path& a) {
             Edit(a / "Config" / "Config.json", "\"value\": \"100\"", "\"value\": 100");
         },
         "Config/Config.json", "not a table of key/value rows"},
        {"a required setting not a number",
         [](const fs::path& a) {
             Edit(a / "Config" / "Config.json", "{\"key\": \"MaxEnergy\", \"value\": \"30\"",
                  "{\"key\": \"MaxEnergy\", \"value\": \"lots\"");
         },
         "Config/Config.json", "the setting MaxEnergy is not a number: lots"},
        {"a required setting missing from the audit set",
         [](const fs::path& a) {
             Edit(a / "Config_Audit" / "Config.json", "\"LevelRewardCoe\"", "\"LevelRewardCoef\"");
         },
         "Config_Audit/Config.json", "the required setting LevelRewardCoe is missing"},
        {"no string table", [](const fs::path& a) { fs::remove(a / "Text" / "zhhans.txt"); }, "Text/zhhans.txt",
         "the string table is missing"},
        // The table check of the shipped content: a game on these would play stuck or show raw keys.
        {"a cut hero table", [](const fs::path& a) { Cut(a / "Config" / "Hero.json"); }, "Config/Hero.json",
         "not JSON"},
        {"a cut level table", [](const fs::path& a) { Cut(a / "Config" / "Level.json"); }, "Config/Level.json",
         "not JSON"},
        {"an empty string table", [](const fs::path& a) { Write(a / "Text" / "zhhans.txt", ""); },
         "Text/zhhans.txt", "holds no texts"},
        {"a garbled string table",
         [](const fs::path& a) { Write(a / "Text" / "zhhans_audit.txt", "\x01\x7f\xfe garbage\n"); },
         "Text/zhhans_audit.txt:1", "not a \"key = value\" line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        fs::path assets = fs::path(dir.path()) / "assets";
        fs::copy(PROJECT_ASSETS_DIR, assets, fs::copy_options::recursive);
        c.damage(assets);
        fs::path data = fs::path(dir.path()) / "data";
        fs::create_directories(data);
        Write(data / "keep.txt", "untouched");

        Outcome run = RunGame("--headless --frames 30 --data-dir " + data.string() + " --assets " +
                              assets.string());
        EXPECT_EQ(run.status, game::StartupCheck::kExitStatus) << run.output;
        std::string expected = "game: error: " + (assets / c.file).string();
        if (c.file.empty()) expected = "game: error: " + assets.string();
        EXPECT_EQ(run.output.rfind(expected + ": " + c.problem, 0), 0u) << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        // Nothing beside the marker: no store was created or opened.
        EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator{}), 1);
        EXPECT_EQ(ReadText(data / "keep.txt"), "untouched");
    }
}

}  // namespace
