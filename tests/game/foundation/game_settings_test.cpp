/*
 * Loads the game settings from the shipped file and from text given directly, and checks the
 * values then in force. Those settings are shared through Current, so a test that replaces them
 * has to load the shipped ones again.
 */
#include "game/foundation/game_settings.h"

#include <gtest/gtest.h>

#include "engine/io/resources.h"
#include "tests/support/test_world.h"

namespace {

TEST(GameSettings, ShippedFileHoldsBothKeysAndTheServiceSettings) {
    testsupport::TestWorld world;
    ASSERT_TRUE(game::GameSettings::Load());
    const game::GameSettings& s = game::GameSettings::Current();
    EXPECT_EQ(s.SaveKey.size(), 32u);     // AES-256
    EXPECT_EQ(s.NetworkKey.size(), 16u);  // AES-128
    EXPECT_FALSE(s.GameServerUrl.empty());
    EXPECT_EQ(s.RealNameUrl.back(), '/');
    EXPECT_EQ(s.RealNameTimeout, 3);
    EXPECT_EQ(s.WebRequestTimeout, 5);
    EXPECT_GT(s.GameServerTimeout, 0);
}

TEST(GameSettings, UnreadableTextKeepsTheSettingsInForce) {
    testsupport::TestWorld world;
    ASSERT_TRUE(game::GameSettings::LoadFromText(R"({"NetworkKey":"abcdefghijklmnop"})"));
    EXPECT_FALSE(game::GameSettings::LoadFromText("{not json"));
    EXPECT_TRUE(world.log().ContainsError("settings unreadable"));
    EXPECT_EQ(game::GameSettings::Current().NetworkKey, "abcdefghijklmnop");
    // Puts the shipped settings back, so that the short test key does not stay in force for later
    // tests.
    game::GameSettings::Load();
}

}  // namespace
