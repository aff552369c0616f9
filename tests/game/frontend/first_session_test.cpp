// The first session of new players on the shipped tables, as the economy report
// plays it (a person's pace, 30 s videos, one session of 20 minutes, seeded): from
// the main screen on (the boot and its real-name form before it are not play), a
// merge within 10 s, a won level within 30 s, the first withdrawal tier let
// through by its rules (order, amount, ad coins, battle level) within 20 minutes,
// and the first payout booked by the game server within that session.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "apps/game/report/economy_report.h"
#include "apps/game/report/report_targets.h"
#include "tests/support/test_world.h"

namespace {

TEST(FirstSession, TwoReportPlayersMergeWinAndAreFirstPaidInTime) {
    testsupport::TempDir dir;
    app::ReportOptions o;
    o.players = 2;
    o.minutes = 20;  // the first session only
    o.seed = 7;
    o.outDir = dir.path();
    o.gameBinary = GAME_BINARY;
    app::EconomyReport report = app::EconomyReport::Run(o);
    ASSERT_EQ(report.Failed(), 0) << report.players().front().failure;

    // The report's own first-session targets, with its thresholds.
    const std::set<std::string> firstSession = {"first_merge", "first_win", "first_tier_allowed",
                                                "first_payout"};
    size_t checked = 0;
    for (const app::TargetResult& t : app::EvaluateTargets(report)) {
        if (!firstSession.count(t.key)) continue;
        ++checked;
        ASSERT_EQ(t.players.size(), 2u) << t.key;
        for (size_t p = 0; p < t.players.size(); ++p)
            EXPECT_TRUE(t.players[p].met) << t.name << ", player " << p + 1 << ": " << t.players[p].measured;
    }
    EXPECT_EQ(checked, firstSession.size()) << "a first-session target is no longer evaluated";
}

}  // namespace
