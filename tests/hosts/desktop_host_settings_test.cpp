/*
 * Checks how the desktop host's settings are read from the game's settings JSON, given as text or
 * as a file. Only the desktopHost member counts, and what it leaves out keeps its default.
 * Unusable input gives the defaults and a logged error instead of a failure, so every test
 * captures the log as part of the result.
 */
#include "hosts/desktop/desktop_host_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/sys/log.h"
#include "tests/support/test_world.h"

using hosts::DesktopHostSettings;
using hosts::VideoOutcome;

TEST(DesktopHostSettings, TakesItsMemberAndDefaultsWhatIsMissing) {
    engine::ScopedLogCapture log;
    auto s = DesktopHostSettings::FromSettingsText(R"({
        "SaveKey": "0123456789abcdef0123456789abcdef",
        "GameServerUrl": "http://127.0.0.1:18080/",
        "desktopHost": {
            "version": 9,
            "gameId": "g-9",
            "checkAudit": false,
            "videoSeconds": 4.5,
            "videoOutcome": "cancel",
            "revenue": { "currency": "USD" },
            "someFutureMember": 1
        }
    })");
    EXPECT_EQ(s.version, 9);
    EXPECT_EQ(s.gameId, "g-9");
    EXPECT_FALSE(s.checkAudit);
    EXPECT_DOUBLE_EQ(s.videoSeconds, 4.5);
    EXPECT_EQ(s.DefaultVideoOutcome(), VideoOutcome::Cancel);
    EXPECT_EQ(s.revenue.currency, "USD");

    const DesktopHostSettings defaults;
    EXPECT_EQ(s.versionUrl, defaults.versionUrl) << "not taken from the game's own keys";
    EXPECT_EQ(s.appId, defaults.appId);
    EXPECT_TRUE(s.checkUpdate);
    // Nested objects are filled in member by member too: the text gives only a currency, and the
    // other revenue values keep their defaults.
    EXPECT_DOUBLE_EQ(s.revenue.ecpmMin, defaults.revenue.ecpmMin);
    EXPECT_EQ(s.callbackObject, "SDKManager");
    // The unknown member is passed over without an error.
    EXPECT_EQ(log->ErrorCount(), 0u);
}

TEST(DesktopHostSettings, UnusableSectionsGiveTheDefaults) {
    struct Case {
        const char* what;
        const char* text;
        // A section that is absent or null is a normal case and stays quiet; one that is there but
        // cannot be read is an error.
        bool error;
    };
    const Case cases[] = {
        {"no member", R"({"SaveKey": "k"})", false},
        {"null member", R"({"desktopHost": null})", false},
        {"not JSON", "{desktopHost", true},
        {"not an object", "[1, 2]", true},
        {"member of the wrong type", R"({"desktopHost": "yes"})", true},
        {"field of the wrong type", R"({"desktopHost": {"version": "nine"}})", true},
    };
    const DesktopHostSettings defaults;
    for (const auto& c : cases) {
        // A new capture for each case, so that an error from one does not count in the next.
        engine::ScopedLogCapture log;
        auto s = DesktopHostSettings::FromSettingsText(c.text);
        // Comparing the written JSON covers all the fields it holds at once.
        EXPECT_EQ(engine::json::Write(s), engine::json::Write(defaults)) << c.what;
        EXPECT_EQ(log->ErrorCount() > 0, c.error) << c.what;
    }
}

TEST(DesktopHostSettings, AnUnknownVideoOutcomeCompletesAndIsReported) {
    engine::ScopedLogCapture log;
    DesktopHostSettings s;
    s.videoOutcome = "explode";
    // The text is judged when the outcome is asked for, not when it is set.
    EXPECT_EQ(s.DefaultVideoOutcome(), VideoOutcome::Complete);
    EXPECT_TRUE(log->ContainsError("unknown videoOutcome \"explode\""));
}

TEST(DesktopHostSettings, LoadsFromAFile) {
    engine::ScopedLogCapture log;
    testsupport::TempDir dir;
    std::string path = dir.path() + "/settings.json";
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before it is loaded.
    std::ofstream(path) << R"({"desktopHost": {"loginCheatCode": 2, "wechatOpenId": ""}})";
    auto s = DesktopHostSettings::LoadFromFile(path);
    EXPECT_EQ(s.loginCheatCode, 2);
    EXPECT_EQ(s.wechatOpenId, "");

    auto missing = DesktopHostSettings::LoadFromFile(dir.path() + "/none.json");
    EXPECT_EQ(missing.loginCheatCode, 0);
    EXPECT_TRUE(log->ContainsError("not found"));
}

TEST(DesktopHostSettings, TheShippedSettingsFileHasAReadableSection) {
    std::string path = std::string(PROJECT_ASSETS_DIR) + "/settings.json";
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    engine::ScopedLogCapture log;
    auto s = DesktopHostSettings::LoadFromFile(path);
    EXPECT_EQ(log->ErrorCount(), 0u);
    // Checked separately because a missing section gives the defaults without counting as an
    // error.
    EXPECT_FALSE(log->Contains("no desktopHost settings"));
    EXPECT_FALSE(s.versionUrl.empty());
}
