// Two days of two report players on the shipped tables, at a person's pace
// with 30 s videos and a third of the optional videos watched: energy is what
// they run out of (and are offered the free-energy video for), the battle
// level climbs each day, and the median player stays at no level over ten
// minutes. A table change that floods energy or walls the climb fails here.
#include <gtest/gtest.h>

#include "apps/game/report/economy_report.h"
#include "tests/support/held_targets.h"
#include "tests/support/test_world.h"

namespace {

TEST(FirstDays, TwoReportPlayersRunOutOfEnergyAndClimbEveryDay) {
    testsupport::TempDir dir;
    app::ReportOptions o;
    o.players = 2;
    o.days = 2;
    o.videoShare = 0.3;
    o.seed = 7;
    o.outDir = dir.path();
    o.gameBinary = GAME_BINARY;
    app::EconomyReport report = app::EconomyReport::Run(o);
    ASSERT_EQ(report.Failed(), 0) << report.players().front().failure;

    testsupport::ExpectTargetsMet(report, {"energy_runs_out", "battle_rises_daily", "health_rises",
                                           "level_stuck"});
}

}  // namespace
