// Seven-day goals: day numbers, which goals an event moves, table changes, prizes.
#include <gtest/gtest.h>

#include "tests/game/data/data_fixture.h"

namespace datatest {
namespace {

using game::SevenGoalType;

// Checks the seven-day goals against a small table and a clock that the tests move. SetUp puts
// both tables in place before Data() builds the player record, because the goals and prizes are
// created from them. Tests then send events, move the clock or swap the table, and read the goals
// back by type and day. Status runs from 0 (target not met) through 1 (claimable) to 2 (claimed).
// MaxLevel goals are the exception to the day rules: they advance whatever the day number is.
class SevenGoals : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        SetTable("SevenGoal", R"([
            {"day":1,"type":8,"maxProgress":3,"score":10},
            {"day":2,"type":8,"maxProgress":3,"score":10},
            {"day":1,"type":2,"maxProgress":4,"score":10},
            {"day":5,"type":2,"maxProgress":6,"score":10},
            {"day":1,"type":9,"maxProgress":3,"score":10}])");
        SetTable("SevenGoalWithDrawItem",
                 R"([{"id":1,"maxProgress":20},{"id":2,"maxProgress":40}])");
        Data();
    }
    // Fetches the record anew on each call, so it still refers to the current player after Data()
    // has loaded again.
    game::SevenGoalData& S() { return Player().SevenGoalDatas; }
    // Dereferences the lookup without a check, so it may be used only for a type and day that have
    // a goal; a missing one gives nullptr.
    int Progress(int type, int day) { return S().GetByDayType(type, day)->CurrentProgress; }
};

TEST_F(SevenGoals, NewRecordStartsTodayWithMaxLevelGoalsAtTwo) {
    EXPECT_EQ(S().StartTime, "2026-01-01");
    EXPECT_EQ(S().LastDay, 1);
    EXPECT_EQ(S().Goals.size(), 5u);
    // A new record starts these goals at 2, while a row added to the table later starts at the
    // player's level, which is 1 in the table change test below.
    EXPECT_EQ(Progress(SevenGoalType::MaxLevel, 1), 2);
    EXPECT_EQ(Progress(SevenGoalType::MaxLevel, 5), 2);
    EXPECT_EQ(Progress(SevenGoalType::Enemy, 1), 0);
    ASSERT_EQ(S().WithDraws.size(), 2u);
    EXPECT_EQ(S().WithDraws[1].Id, 2);
    EXPECT_EQ(S().WithDraws[1].Status, 0);
}

TEST_F(SevenGoals, EventsMoveGoalsUpToToday) {
    S().AddTaskProgress(SevenGoalType::Enemy, 1);
    EXPECT_EQ(Progress(SevenGoalType::Enemy, 1), 1);
    EXPECT_EQ(Progress(SevenGoalType::Enemy, 2), 0);
    S().AddTaskProgress(SevenGoalType::MaxLevel, 1);  // any day
    EXPECT_EQ(Progress(SevenGoalType::MaxLevel, 5), 3);

    // Only 15 hours have passed since the fixture's 09:00 start, yet it is day 2: StartTime holds
    // a date without a time, so days turn over at midnight.
    world.clock().SetLocal(At(2026, 1, 2, 0, 0, 1));
    EXPECT_EQ(S().NowDay(), 2);
    // The day 1 goal goes from 1 to 3 and meets its target of 3, so its status becomes 1; the day
    // 2 goal goes from 0 to 2 and stays at 0.
    S().AddTaskProgress(SevenGoalType::Enemy, 2);
    EXPECT_EQ(Progress(SevenGoalType::Enemy, 1), 3);  // earlier days still count
    EXPECT_EQ(Progress(SevenGoalType::Enemy, 2), 2);
    EXPECT_EQ(S().GetByDayType(SevenGoalType::Enemy, 1)->Status, 1);
    EXPECT_EQ(S().GetByDayType(SevenGoalType::Enemy, 2)->Status, 0);
}

TEST_F(SevenGoals, LevelGoalsStartFromOne) {
    // The first event of 1 gives 2, since counting starts from level 1 and not from 0; the second
    // reaches the target of 3.
    S().AddTaskProgress(SevenGoalType::Level, 1);
    EXPECT_EQ(Progress(SevenGoalType::Level, 1), 2);
    S().AddTaskProgress(SevenGoalType::Level, 1);
    EXPECT_EQ(Progress(SevenGoalType::Level, 1), 3);
    EXPECT_EQ(S().GetByDayType(SevenGoalType::Level, 1)->Status, 1);
}

// One clock reading and the day number expected for it. The name becomes part of the test's name,
// so it must be unique and made of letters, digits or underscores.
struct DayCase {
    const char* name;
    engine::DateTime now;
    int day;
};

class SevenGoalDays : public SevenGoals, public ::testing::WithParamInterface<DayCase> {};

TEST_P(SevenGoalDays, DayNumber) {
    // The clock moves after SetUp has created the record, so the start stays at 2026-01-01 in all
    // cases.
    world.clock().SetLocal(GetParam().now);
    EXPECT_EQ(S().NowDay(), GetParam().day);
}

// The number is whole days since midnight of the start date, plus one: 31 December 2026 is 364
// days on, so 365, and the next midnight ends the period with -1. Before the start, part days are
// cut toward zero: 23 hours early gives 0 + 1 = 1, while 25 hours early gives -1 + 1 = 0.
INSTANTIATE_TEST_SUITE_P(Cases, SevenGoalDays,
                         ::testing::Values(DayCase{"StartDay", At(2026, 1, 1, 23, 59, 59), 1},
                                           DayCase{"Day8", At(2026, 1, 8, 0, 0, 0), 8},
                                           DayCase{"LastDay", At(2026, 12, 31, 12), 365},
                                           DayCase{"PeriodOver", At(2027, 1, 1, 0, 0, 0), -1},
                                           DayCase{"LessThanADayBefore", At(2025, 12, 31, 1), 1},
                                           DayCase{"MoreThanADayBefore", At(2025, 12, 30, 23), 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SevenGoals, ClockFarBeforeTheStartOnlyMovesMaxLevelGoals) {
    // Three days before the start the day number is below 1, so even day 1 goals are not yet due,
    // while MaxLevel still goes from 2 to 3.
    world.clock().SetLocal(At(2025, 12, 29));
    S().AddTaskProgress(SevenGoalType::Enemy, 1);
    S().AddTaskProgress(SevenGoalType::MaxLevel, 1);
    EXPECT_EQ(Progress(SevenGoalType::Enemy, 1), 0);
    EXPECT_EQ(Progress(SevenGoalType::MaxLevel, 1), 3);
}

TEST_F(SevenGoals, EndedPeriodStopsChecksAndAllButMaxLevel) {
    world.clock().SetLocal(At(2027, 1, 5));
    EXPECT_EQ(S().NowDay(), -1);
    EXPECT_TRUE(S().IsEnd);
    // With the period over, CheckTask must leave the record alone: the five goals stay although
    // the table is now empty.
    SetTable("SevenGoal", "[]");
    S().CheckTask(1);
    EXPECT_EQ(S().Goals.size(), 5u);
    S().AddTaskProgress(SevenGoalType::Enemy, 1);
    S().AddTaskProgress(SevenGoalType::MaxLevel, 1);
    EXPECT_EQ(Progress(SevenGoalType::Enemy, 1), 0);
    EXPECT_EQ(Progress(SevenGoalType::MaxLevel, 1), 3);
}

TEST_F(SevenGoals, TableChangesAreAppliedAtTheNextLoad) {
    S().GetByDayType(SevenGoalType::Enemy, 1)->CurrentProgress = 3;
    S().GetByDayType(SevenGoalType::Enemy, 1)->Status = 2;  // claimed
    S().GetByDayType(SevenGoalType::Enemy, 2)->CurrentProgress = 3;
    S().GetByDayType(SevenGoalType::Enemy, 2)->Status = 1;  // claimable
    Data(false).SavePlayerData();

    SetTable("SevenGoal", R"([
        {"day":1,"type":8,"maxProgress":9},
        {"day":2,"type":8,"maxProgress":9},
        {"day":1,"type":2,"maxProgress":1},
        {"day":3,"type":2,"maxProgress":8},
        {"day":3,"type":11,"maxProgress":500}])");
    Data();
    // Still five, but not the same five: MaxLevel of day 5 and Level of day 1 are dropped, and the
    // two day 3 rows are added.
    ASSERT_EQ(S().Goals.size(), 5u);
    const game::SevenGoalItemData* claimed = S().GetByDayType(SevenGoalType::Enemy, 1);
    EXPECT_EQ(claimed->CurrentProgress, 9);  // pinned to the raised target
    EXPECT_EQ(claimed->Status, 2);
    // Progress 3 met the old target of 3 but not the new one of 9, so an unclaimed goal falls back
    // from 1 to 0. A claimed goal keeps its status.
    EXPECT_EQ(S().GetByDayType(SevenGoalType::Enemy, 2)->Status, 0);     // target raised past it
    EXPECT_EQ(S().GetByDayType(SevenGoalType::MaxLevel, 1)->Status, 1);  // target lowered to it
    EXPECT_EQ(S().GetByDayType(SevenGoalType::MaxLevel, 5), nullptr);    // row removed
    EXPECT_EQ(S().GetByDayType(SevenGoalType::Level, 1), nullptr);
    // New rows: MaxLevel goals start at the player's level, others at 0, status 0.
    EXPECT_EQ(Progress(SevenGoalType::MaxLevel, 3), 1);
    EXPECT_EQ(Progress(SevenGoalType::Money, 3), 0);
}

TEST_F(SevenGoals, NewGoalsMeetingTheirTargetWaitForTheNextCheck) {
    Player().Level = 12;
    SetTable("SevenGoal", R"([{"day":2,"type":2,"maxProgress":8}])");
    S().CheckTask(Player().Level);
    // Level 12 is capped at the target of 8. The check that creates the goal leaves its status at
    // 0, and the next one raises it to 1.
    EXPECT_EQ(Progress(SevenGoalType::MaxLevel, 2), 8);
    EXPECT_EQ(S().GetByDayType(SevenGoalType::MaxLevel, 2)->Status, 0);
    S().CheckTask(Player().Level);
    EXPECT_EQ(S().GetByDayType(SevenGoalType::MaxLevel, 2)->Status, 1);
}

TEST_F(SevenGoals, PrizesUnlockByTheOverallScore) {
    S().CurrentProgress = 25;
    // A score of 25 passes the first prize's 20 but not the second's 40. The second call shows
    // that a prize already at 2 is not put back to 1.
    S().CheckWithDrawStatus();
    EXPECT_EQ(S().GetWithDrawInfo(1)->Status, 1);
    EXPECT_EQ(S().GetWithDrawInfo(2)->Status, 0);
    S().GetWithDrawInfo(1)->Status = 2;  // drawn on the panel
    S().CurrentProgress = 40;
    S().CheckWithDrawStatus();
    EXPECT_EQ(S().GetWithDrawInfo(1)->Status, 2);
    EXPECT_EQ(S().GetWithDrawInfo(2)->Status, 1);
    EXPECT_EQ(S().GetWithDrawInfo(3), nullptr);
}

TEST_F(SevenGoals, CountDownToTheEndOfTheWeek) {
    // From 09:00 on 1 January to midnight at the start of 8 January is 15 hours plus 6 days. Past
    // that moment the result goes negative and is not held at 0.
    EXPECT_EQ(S().CountDownTime(), 6 * 86400 + 15 * 3600);
    world.clock().SetLocal(At(2026, 1, 8, 0, 0, 10));
    EXPECT_EQ(S().CountDownTime(), -10);
}

}  // namespace
}  // namespace datatest
