// Task counters: counting by event type, the cap, replacement, the daily reset,
// entries of tasks no longer in the table, and the claim rules.
#include <gtest/gtest.h>

#include "tests/game/data/data_fixture.h"

namespace datatest {
namespace {

using game::ETaskType;

// Checks how events turn into task counts and how finished tasks are claimed. SetUp installs the
// task table before Data() loads the player, and rows with tabType 1 act as daily tasks while
// those with tabType 2 act as lasting achievements. An event type passed to AddTaskCount or
// SetTaskCount is matched to rows by taskType, and the counts live in entries looked up by task
// id. Calling Data() again stands for a restart: it loads the record anew and applies the daily
// reset if the clock has moved to another day.
class Tasks : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        SetTable("Task", R"([
            {"taskId":"merge3","tabType":1,"taskType":4,"needCount":3},
            {"taskId":"money","tabType":1,"taskType":8,"needCount":1000},
            {"taskId":"tower","tabType":2,"taskType":7,"needCount":10},
            {"taskId":"kill","tabType":1,"taskType":6,"needCount":5},
            {"taskId":"killMore","tabType":2,"taskType":6,"needCount":50},
            {"taskId":"claims","tabType":2,"taskType":9,"needCount":2}])");
        Data();
    }
    game::TaskData& T() { return Player().TaskData; }
};

// One call on one task: the count put in place beforehand, the amount passed, and the count
// expected both at once and after a reload.
struct CountCase {
    const char* name;
    const char* taskId;
    ETaskType type;
    int before;
    bool set;  // SetTaskCount instead of AddTaskCount
    int amount;
    int after;
};

class TaskCounting : public Tasks, public ::testing::WithParamInterface<CountCase> {};

TEST_P(TaskCounting, Cases) {
    const CountCase& c = GetParam();
    // GetTask adds an entry when the task has none, so the starting count can be written straight
    // through the returned reference.
    T().GetTask(c.taskId).Count = c.before;
    if (c.set) {
        T().SetTaskCount(c.type, c.amount);
    } else {
        T().AddTaskCount(c.type, c.amount);
    }
    EXPECT_EQ(T().GetTask(c.taskId).Count, c.after);
    // No explicit save comes before this reload, so the count has to survive without one.
    Data();  // the count was saved
    EXPECT_EQ(T().GetTask(c.taskId).Count, c.after);
}

// Adding 500 to 800 stops at the target of 1000, and setting 99 stops at 10. Setting may lower an
// unfinished count, from 7 to 5, but a task already at its target of 10 ignores a later 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaskCounting,
    ::testing::Values(
        CountCase{"FinishedStays", "merge3", ETaskType::Merge, 3, false, 1, 3},
        CountCase{"CappedAtTarget", "money", ETaskType::TotalMoney, 800, false, 500, 1000},
        CountCase{"SetReplacesAndMayLower", "tower", ETaskType::TowerMaxLevel, 7, true, 5, 5},
        CountCase{"SetIsCapped", "tower", ETaskType::TowerMaxLevel, 0, true, 99, 10},
        CountCase{"SetLeavesAFinishedTask", "tower", ETaskType::TowerMaxLevel, 10, true, 2, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tasks, OneEventAdvancesEveryTaskOfItsTypeOnly) {
    T().AddTaskCount(ETaskType::KillEnemy, 2);
    // Entries appear only when needed: the event creates the two KillEnemy entries, in table
    // order, and none for the other four rows.
    ASSERT_EQ(T().Tasks.size(), 2u);  // no entries for other types
    EXPECT_EQ(T().Tasks[0].TaskId, "kill");
    EXPECT_EQ(T().Tasks[0].Count, 2);
    EXPECT_EQ(T().Tasks[1].TaskId, "killMore");
    EXPECT_EQ(T().Tasks[1].Count, 2);
}

TEST_F(Tasks, NewDayResetsDailyTasksOnly) {
    // The 60 is capped at 5 for "kill" and at 50 for "killMore", so one call finishes both.
    T().AddTaskCount(ETaskType::KillEnemy, 60);
    T().GetTask("kill").Rewarded = true;
    T().GetTask("killMore").Rewarded = true;
    EXPECT_FALSE(T().ShowRedPoint());
    // Rewarded was set directly on the entries, so the record is saved by hand before the reload;
    // the clock then moves first, because the reset happens while loading.
    Data(false).SavePlayerData();
    world.clock().SetLocal(At(2026, 1, 2));
    Data();
    EXPECT_EQ(T().GetTask("kill").Count, 0);
    EXPECT_FALSE(T().GetTask("kill").Rewarded);
    EXPECT_EQ(T().GetTask("killMore").Count, 50);
    EXPECT_TRUE(T().GetTask("killMore").Rewarded);
    // The daily task can be done and claimed again; the achievement cannot.
    T().AddTaskCount(ETaskType::KillEnemy, 5);
    // The result is empty when the claim is allowed and otherwise holds the key of the reason for
    // refusing it.
    EXPECT_FALSE(game::TaskData::RewardRefusal(T().GetTask("kill")));
    EXPECT_EQ(game::TaskData::RewardRefusal(T().GetTask("killMore")), "task_rewarded");
}

TEST_F(Tasks, EntriesOfRemovedTasksAreSkippedAndKept) {
    // The id is not in the table, but GetTask still gives it an entry. It has no configuration and
    // so no daily or lasting kind, and the reset must leave its count and flag untouched.
    T().GetTask("gone").Count = 4;
    T().GetTask("gone").Rewarded = true;
    Data(false).SavePlayerData();
    world.clock().SetLocal(At(2026, 1, 2));
    Data();  // the daily reset meets the entry
    T().AddTaskCount(ETaskType::KillEnemy, 1);
    EXPECT_FALSE(T().ShowRedPoint());
    const game::TaskItemData& gone = T().GetTask("gone");
    EXPECT_EQ(gone.Count, 4);
    EXPECT_TRUE(gone.Rewarded);
    // Without a table row there is no target to meet, so a count of 4 does not make it finished.
    EXPECT_FALSE(gone.Finished());
    EXPECT_EQ(gone.Config(), nullptr);
}

TEST_F(Tasks, RedPointWhileAFinishedTaskIsUnclaimed) {
    EXPECT_FALSE(T().ShowRedPoint());
    T().AddTaskCount(ETaskType::Merge, 3);
    EXPECT_TRUE(T().ShowRedPoint());
    // Finishing turns the red point on, and claiming turns it off again; the count itself stays at
    // 3.
    T().GetTask("merge3").Rewarded = true;
    EXPECT_FALSE(T().ShowRedPoint());
}

TEST_F(Tasks, ClaimRulesAndBookkeeping) {
    game::TaskItemData& merge = T().GetTask("merge3");
    EXPECT_EQ(game::TaskData::RewardRefusal(merge), "task_cannotreward");
    T().AddTaskCount(ETaskType::Merge, 3);
    // The entry is looked up again instead of using the earlier reference, so the check doesn't
    // depend on that reference staying valid while entries are added.
    EXPECT_FALSE(game::TaskData::RewardRefusal(T().GetTask("merge3")));

    int exp = Player().Exp;
    // One claim has three effects: it marks the entry, adds experience, and sends a DailyTask
    // event that moves "claims" from 0 to 1 of 2.
    T().FinishReward(Player(), "merge3");
    EXPECT_TRUE(T().GetTask("merge3").Rewarded);
    EXPECT_EQ(Player().Exp, exp + 5);           // "LevelUpExp_2"
    EXPECT_EQ(T().GetTask("claims").Count, 1);  // a daily claim counts toward DailyTask
    EXPECT_EQ(game::TaskData::RewardRefusal(T().GetTask("merge3")), "task_rewarded");

    T().AddTaskCount(ETaskType::TowerMaxLevel, 10);
    // "tower" has tabType 2, so claiming it sends no DailyTask event and "claims" stays at 1.
    T().FinishReward(Player(), "tower");  // an achievement does not
    EXPECT_EQ(T().GetTask("claims").Count, 1);
    Data();
    EXPECT_TRUE(T().GetTask("tower").Rewarded);  // saved
}

}  // namespace
}  // namespace datatest
