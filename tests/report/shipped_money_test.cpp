// The money targets of the economy report on the shipped tables, over a horizon
// short enough for a debug build: two seeded report players (a person's pace,
// 30 s videos, three 20-minute sessions a day) who watch 3 in 10 of the optional
// videos, for three days. Payouts stay within their share of the modelled ad
// revenue, the first payout is booked within the first session, the cash held
// never outgrows what the next week's cash tiers let out, and the lifetime
// withdrawal count lasts the days it is meant to; a table change that breaks one
// of these fails here.
#include <gtest/gtest.h>

#include "apps/game/report/economy_report.h"
#include "tests/support/held_targets.h"
#include "tests/support/test_world.h"

namespace {

TEST(ShippedMoney, ThreeDaysOfTwoPlayersKeepTheMoneyTargets) {
    testsupport::TempDir dir;
    app::ReportOptions o;
    o.players = 2;
    o.days = 3;
    o.videoShare = 0.3;
    o.seed = 11;
    o.jobs = 2;
    o.outDir = dir.path();
    o.gameBinary = GAME_BINARY;
    app::EconomyReport report = app::EconomyReport::Run(o);
    ASSERT_EQ(report.Failed(), 0) << report.players().front().failure;

    testsupport::ExpectTargetsMet(report, {"payout_share", "first_payout", "cash_withdrawable",
                                           "withdrawal_count"});
    // Something was paid out and the cash tiers opened on the third day.
    for (const app::PlayerFigures& p : report.players()) {
        EXPECT_FALSE(p.payouts.empty()) << "player " << p.index + 1;
        EXPECT_TRUE(p.Milestone("withdrawn1")) << "player " << p.index + 1;
    }
}

}  // namespace
