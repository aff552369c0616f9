// The first session of new players on the shipped tables, as the economy report
// plays it (a person's pace, 30 s videos, one session of 20 minutes, seeded): from
// the main screen on (the boot and its real-name form before it are not play), a
// merge within 10 s, a won level within 30 s, the first withdrawal tier let
// through by its rules (order, amount, ad coins, battle level) within 20 minutes,
// and the first payout booked by the game server within that session.
#include <gtest/gtest.h>

#include "apps/game/report/economy_report.h"
#include "tests/support/held_targets.h"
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
    testsupport::ExpectTargetsMet(report, {"first_merge", "first_win", "first_tier_allowed", "first_payout"});
}

}  // namespace
