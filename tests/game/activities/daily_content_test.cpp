// The shipped daily content of both modes: tasks for every counted event in
// the daily tab and in achievement chains that open one after another, online
// steps that pay, and goal rewards the claiming screen can grant.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/data/task_data.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/seven_goal_tbl.h"
#include "game/foundation/tables/sign_online_reward_tbl.h"
#include "game/foundation/tables/sign_tbl.h"
#include "game/foundation/tables/task_tbl.h"
#include "tests/support/test_world.h"

namespace {

using namespace game;

// The parameter is the mode: true loads the audit tables, false the normal ones. Each test runs
// once for each.
class DailyContent : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        bool audit = GetParam();
        // The query has to be in place before Init, which picks the tables by it. It is cleared
        // straight afterwards: the loaded tables already carry the mode, and no later test
        // inherits the answer.
        TableManager::SetAuditQuery([audit] { return audit; });
        TableManager::Init();
        TableManager::SetAuditQuery(nullptr);
    }
    testsupport::TestWorld world;
};

TEST_P(DailyContent, EveryCountedEventHasADailyTaskAndAnAchievementChain) {
    auto tasks = TableManager::GetTable<TaskTbl>();
    ASSERT_TRUE(tasks);
    // Filled in a pass of its own, because a row may follow a task that stands further down the
    // table. The pointers lead into the table's list, which must not change while they are in use.
    std::map<std::string, const TaskConfig*> byId;
    for (const TaskConfig& row : tasks->list) {
        EXPECT_TRUE(byId.emplace(row.taskId, &row).second) << "duplicate id " << row.taskId;
        EXPECT_FALSE(row.desc.empty()) << row.taskId;
        EXPECT_GT(row.needCount, 0) << row.taskId;
        EXPECT_GT(row.rewardCount, 0) << row.taskId;
        EXPECT_TRUE(row.rewardType >= 1 && row.rewardType <= 4) << row.taskId;
    }
    std::set<int> daily, chained;
    for (const TaskConfig& row : tasks->list) {
        if (row.tabType == static_cast<int>(ETaskTabType::DailyTask)) daily.insert(row.taskType);
        // The first task of a chain has no predecessor and is not counted as chained, so a type
        // passes below only with at least two achievement tasks. The daily set is filled before
        // this line, since daily tasks need no predecessor.
        if (row.preTaskId.empty()) continue;
        auto pre = byId.find(row.preTaskId);
        ASSERT_NE(pre, byId.end()) << row.taskId << " follows a task the table lacks";
        // A chain stays within one tab and one event type. Because sort and needCount must both
        // rise strictly, from 3 to 10 for example, a chain can neither stall nor lead back to
        // itself.
        EXPECT_EQ(pre->second->tabType, row.tabType) << row.taskId;
        EXPECT_EQ(pre->second->taskType, row.taskType) << row.taskId;
        EXPECT_LT(pre->second->sort, row.sort) << row.taskId << ": a later step sorts higher";
        EXPECT_LT(pre->second->needCount, row.needCount) << row.taskId;
        if (row.tabType == static_cast<int>(ETaskTabType::Archivement))
            chained.insert(row.taskType);
    }
    for (int type = 1; type <= 10; ++type) {
        EXPECT_TRUE(daily.count(type)) << "no daily task of type " << type;
        EXPECT_TRUE(chained.count(type)) << "no achievement chain of type " << type;
    }
}

TEST_P(DailyContent, OnlineStepsAndSignDaysPayAndGoalsCanBeGranted) {
    bool audit = GetParam();
    auto steps = TableManager::GetTable<SignOnlineRewardTbl>();
    ASSERT_TRUE(steps);
    ASSERT_EQ(steps->list.size(), 4u);
    for (size_t i = 0; i < steps->list.size(); ++i) {
        const SignOnlineRewardConfig& step = steps->list[i];
        EXPECT_EQ(step.rewardType, audit ? SignOnlineRewardTbl::RewardType_AuditMoney
                                         : SignOnlineRewardTbl::RewardType_Money)
            << "only cash steps pay";
        EXPECT_GT(step.rewardCount, 0);
        // The first step has nothing before it, and i - 1 would wrap round at 0.
        if (i > 0) {
            EXPECT_GT(step.min, steps->list[i - 1].min);
        }
    }
    auto signs = TableManager::GetTable<SignTbl>();
    ASSERT_TRUE(signs);
    EXPECT_EQ(signs->list.size(), 7u);
    auto goals = TableManager::GetTable<SevenGoalTbl>();
    ASSERT_TRUE(goals);
    for (const SevenGoalConfig& row : goals->list) {
        EXPECT_TRUE(row.day >= 1 && row.day <= 7) << row.desc;
        // Outside review mode every goal pays cash, so its amount is one (at
        // least 0.005 yuan).
        if (!audit) {
            // 50 being 0.005 yuan, one yuan is 10000 of these units.
            EXPECT_GE(row.money, 50) << row.desc;
        }
        if (audit) {
            // In audit mode type 1 is not allowed for a goal, although the task table above may
            // use it.
            EXPECT_TRUE(row.rewardtype >= 2 && row.rewardtype <= 4) << row.desc;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(NormalAndAudit, DailyContent, ::testing::Values(false, true));

}  // namespace
