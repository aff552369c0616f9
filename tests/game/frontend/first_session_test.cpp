// The first session of new players on the shipped tables, as the economy report
// plays it (a person's pace, 30 s videos, one session of 20 minutes, seeded): from
// the main screen on (the boot and its real-name form before it are not play), a
// merge within 10 s, a won level within 30 s, and the first withdrawal tier let
// through by its rules (order, amount, ad coins, battle level) within 20 minutes.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "apps/game/report/economy_report.h"
#include "tests/support/test_world.h"

namespace {

int FirstTierId() {
    std::ifstream in(std::string(PROJECT_ASSETS_DIR) + "/Config/WithDraw.json");
    auto tiers = nlohmann::json::parse(in, nullptr, false);
    if (!tiers.is_array() || tiers.empty()) return -1;
    return tiers.front()["id"].get<int>();
}

TEST(FirstSession, TwoReportPlayersMergeWinAndReachTheFirstTierInTime) {
    int tier = FirstTierId();
    ASSERT_GT(tier, 0);
    testsupport::TempDir dir;
    app::ReportOptions o;
    o.players = 2;
    o.minutes = 20;  // the first session only
    o.seed = 7;
    o.outDir = dir.path();
    o.gameBinary = GAME_BINARY;
    app::EconomyReport report = app::EconomyReport::Run(o);
    ASSERT_EQ(report.Failed(), 0) << report.players().front().failure;

    struct Target {
        std::string milestone;
        double minutes;
    };
    const Target targets[] = {{"merge", 10.0 / 60}, {"win", 30.0 / 60}, {"allowed" + std::to_string(tier), 20}};
    for (int p = 0; p < o.players; ++p) {
        std::optional<app::MilestoneTime> main = report.Milestone(p, "main");
        ASSERT_TRUE(main) << "player " << p << " never reached the main screen";
        for (const Target& t : targets) {
            std::optional<app::MilestoneTime> at = report.Milestone(p, t.milestone);
            ASSERT_TRUE(at) << "player " << p << " never reached " << t.milestone;
            EXPECT_LE(at->playMinutes - main->playMinutes, t.minutes) << "player " << p << " " << t.milestone;
        }
    }
}

}  // namespace
