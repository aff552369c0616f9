// The first session of a new player on the shipped tables, played by the seeded
// autoplay player: a merge within 10 s, a won level within 30 s, and the first
// withdrawal tier passing its table rules (cash, ad coins, level) within 20 minutes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/game/frontend/game_run.h"
#include "tests/support/test_world.h"

namespace {

struct Progress {
    int gameLevel = -1, heroLevel = -1;
};

Progress Play(const std::string& dir, const char* minutes, int seed) {
    frontend::Outcome run = frontend::RunGame("--headless --seed " + std::to_string(seed) + " --autoplay " +
                                              minutes + " --data-dir " + dir);
    EXPECT_EQ(run.status, 0) << run.output;
    Progress p;
    auto at = run.output.find("autoplay: ");
    if (at == std::string::npos) return p;
    std::sscanf(run.output.c_str() + at,
                "autoplay: %*f min: game level %d, player level %*d, highest hero level %d",
                &p.gameLevel, &p.heroLevel);
    return p;
}

nlohmann::json PlayerRecord(const std::string& dir) {
    frontend::Outcome shown = frontend::RunGame("save show --data-dir " + dir);
    EXPECT_EQ(shown.status, 0) << shown.output;
    auto all = nlohmann::json::parse(shown.output, nullptr, false);
    if (all.is_object())
        for (auto& [key, value] : all.items())
            if (key.rfind("Player", 0) == 0) return value;
    ADD_FAILURE() << shown.output;
    return {};
}

class FirstSession : public ::testing::TestWithParam<int> {};

TEST_P(FirstSession, MergesWithinTenSecondsAndWinsALevelWithinThirty) {
    testsupport::TempDir dir;
    // The guide's merge makes the first hero of level 2.
    EXPECT_GE(Play(dir.path() + "/a", "0.17", GetParam()).heroLevel, 2);
    EXPECT_GE(Play(dir.path() + "/b", "0.5", GetParam()).gameLevel, 2);
}

TEST_P(FirstSession, TheFirstWithdrawalTierPassesItsTableRulesWithinTwentyMinutes) {
    std::ifstream in(std::string(PROJECT_ASSETS_DIR) + "/Config/WithDraw.json");
    auto tiers = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(tiers.is_array() && !tiers.empty());
    const auto& first = tiers.front();
    double amount = first["amount"].get<double>();
    int cost = std::stoi(first["costAdCoin"].get<std::string>());
    int level = std::stoi(first["songCount"].get<std::string>());

    testsupport::TempDir dir;
    Play(dir.path(), "20", GetParam());
    nlohmann::json player = PlayerRecord(dir.path());
    ASSERT_TRUE(player.is_object());
    EXPECT_GE(player["Money"].get<double>(), amount * 10000);
    EXPECT_GE(player["AdCoin"].get<int>(), cost);
    EXPECT_GE(player["GameLevel"].get<int>(), level);
}

// Two players, each its own seed.
INSTANTIATE_TEST_SUITE_P(TwoPlayers, FirstSession, ::testing::Values(4, 9));

}  // namespace
