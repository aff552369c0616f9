#pragma once
// The economy report's own targets held by a test: each named one evaluated,
// met by every player of the report (a player's target) or by the tables.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "apps/game/report/report_targets.h"

namespace testsupport {

inline void ExpectTargetsMet(const app::EconomyReport& report, const std::set<std::string>& keys) {
    size_t checked = 0;
    for (const app::TargetResult& t : app::EvaluateTargets(report)) {
        if (!keys.count(t.key)) continue;
        ++checked;
        if (!t.perPlayer) {
            EXPECT_TRUE(t.met) << t.name << ": " << t.measured;
            continue;
        }
        ASSERT_EQ(t.players.size(), report.players().size()) << t.key;
        for (size_t p = 0; p < t.players.size(); ++p)
            EXPECT_TRUE(t.players[p].met) << t.name << ", player " << p + 1 << ": " << t.players[p].measured;
    }
    EXPECT_EQ(checked, keys.size()) << "a held target is no longer evaluated";
}

}  // namespace testsupport
