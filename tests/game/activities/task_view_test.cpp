// The task panel: which rows a tab shows (chains, one row per type), their
// order, the tab red points, claims by reward type and the go button.
#include "game/activities/task/task_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/activities/task/task_grid_item.h"
#include "game/cash/get_money_view.h"
#include "game/foundation/localization_manager.h"
#include "game/rewards/get_item_view.h"
#include "game/rewards/reward_view.h"
#include "game/ui/tips_view.h"
#include "tests/game/hub/hub_fixture.h"

using namespace game;

namespace {

using Ids = std::vector<std::string>;

class TaskViewTest : public hubtest::HubFixture {
protected:
    // The table is replaced after the hub is up and before a test opens the panel. Within a tab,
    // sort gives the base order, which finished and claimed states then override.
    void SetUp() override {
        HubFixture::SetUp();
        // Achievements: a chain a1 -> a2 -> a3 of merges, two unchained kill tasks,
        // and a task behind a predecessor the table does not have. Daily tasks of
        // every reward type, and one task counting daily claims.
        TableManager::RefreshTbl("Task", R"([
            {"taskId":"a1","tabType":2,"taskType":4,"needCount":1,"rewardType":2,"rewardCount":5,"sort":1},
            {"taskId":"a2","preTaskId":"a1","tabType":2,"taskType":4,"needCount":2,"rewardType":2,"rewardCount":5,"sort":2},
            {"taskId":"a3","preTaskId":"a2","tabType":2,"taskType":4,"needCount":3,"rewardType":2,"rewardCount":5,"sort":3},
            {"taskId":"k1","tabType":2,"taskType":6,"needCount":1,"rewardType":4,"rewardCount":1,"sort":5},
            {"taskId":"k2","tabType":2,"taskType":6,"needCount":9,"rewardType":4,"rewardCount":1,"sort":6},
            {"taskId":"orphan","preTaskId":"gone","tabType":2,"taskType":8,"needCount":1,"rewardType":2,"rewardCount":1,"sort":7},
            {"taskId":"money","tabType":1,"taskType":2,"needCount":1,"rewardType":1,"rewardCount":300,"sort":1},
            {"taskId":"energy","tabType":1,"taskType":4,"needCount":1,"rewardType":2,"rewardCount":7,"sort":2},
            {"taskId":"box","tabType":1,"taskType":5,"needCount":1,"rewardType":3,"rewardCount":2,"sort":3},
            {"taskId":"gold","tabType":1,"taskType":10,"needCount":1,"rewardType":4,"rewardCount":4,"sort":4,"window":"ui_sign"},
            {"taskId":"claims","tabType":1,"taskType":9,"needCount":5,"rewardType":2,"rewardCount":1,"sort":5},
            {"taskId":"bonus","tabType":3,"taskType":6,"needCount":1,"rewardType":2,"rewardCount":1,"sort":1}
        ])");
    }

    TaskView* Open() {
        ui()->ShowUI("ui_task");
        return Current<TaskView>();
    }
    // Returns the live entry by reference, so a test can write Count or Rewarded straight into the
    // player's record.
    static TaskItemData& Task(const std::string& id) { return Player().TaskData.GetTask(id); }
    // Brings the count exactly to the configured need and leaves the reward unclaimed. It writes
    // past the game's own counting, so an open panel must be rebound with BindValue() to show the
    // change. The id has to be in the table, as the config pointer is used unchecked.
    static void Finish(const std::string& id) {
        Task(id).Count = TableManager::GetConfig<TaskTbl>(id)->needCount;
    }
    // Finds a row by task id rather than by position, because finishing and claiming tasks
    // reorders the list. Null means that the current tab does not show the task.
    static TaskGridItem* Row(TaskView* view, const std::string& id) {
        for (TaskGridItem* row : view->Rows())
            if (row->TaskId() == id) return row;
        return nullptr;
    }
    static std::string TipText() { return TipsView::Instance()->TipsText->text; }
    static std::string Text(const std::string& key) {
        return LocalizationManager::Instance()->GetString(key);
    }
    // Shown within its row, also while a popup hides the panel.
    static bool Set(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
    static bool Set(const engine::GameObject* o) { return o && o->activeSelf(); }
    // Counts the package cells that hold a box; each comparison adds 0 or 1.
    static int Boxes() {
        int boxes = 0;
        for (const PackageData& cell : Player().ItemDatas)
            boxes += cell.itemData.ItemType == ItemType::Box;
        return boxes;
    }
};

// A chain step appears once its predecessor has been claimed, so a1 stands alone at first and a2
// and a3 follow one by one. Among unchained tasks of the same type only one row shows: k2, needing
// 9, hides k1, needing 1.
TEST_F(TaskViewTest, AChainShowsOneStepAtATimeAndOnlyTheHighestOfATypeShows) {
    TaskView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TabType(), ETaskTabType::DailyTask);
    ASSERT_TRUE(world.Click("ui_task/Window/ArchivementTab"));
    EXPECT_EQ(view->ShownTasks(), (Ids{"a1", "k2"})) << "k1 is hidden by k2; orphan never shows";

    for (const char* step : {"a1", "a2", "a3"}) {
        Finish(step);
        // Finish() changed only the record; rebinding makes the row offer its claim button. It
        // also brings in the step that the previous claim unlocked.
        view->BindValue();
        TaskGridItem* row = Row(view, step);
        ASSERT_NE(row, nullptr) << step;
        EXPECT_TRUE(Set(row->GetBtn));
        row->OnClickGetAward();
        EXPECT_TRUE(Task(step).Rewarded);
    }
    // a3 sorts at 3 and k2 at 6, but a claimed row goes behind the unclaimed ones.
    EXPECT_EQ(view->ShownTasks(), (Ids{"k2", "a3"}))
        << "the last step stays, as a claimed row last";
    TaskGridItem* last = Row(view, "a3");
    EXPECT_TRUE(Set(last->Rewarded));
    EXPECT_FALSE(Set(last->GetBtn));
    EXPECT_FALSE(Set(last->GotoBtn));

    // k1 is made finished and claimed to show that neither state brings it back beside k2.
    Finish("k1");
    Task("k1").Rewarded = true;
    view->BindValue();
    EXPECT_EQ(view->ShownTasks(), (Ids{"k2", "a3"})) << "k1 never shows, whatever its state";
}

TEST_F(TaskViewTest, RowOrderAndTabRedPoints) {
    Finish("a2");  // locked behind a1, but finished: the achievement tab lights
    Finish("gold");
    Finish("box");
    Finish("money");
    Task("money").Rewarded = true;
    TaskView* view = Open();
    // Three groups, each kept in sort order: claimable box (3) and gold (4), unfinished energy (2)
    // and claims (5), then the claimed money (1).
    EXPECT_EQ(view->ShownTasks(), (Ids{"box", "gold", "energy", "claims", "money"}));
    EXPECT_TRUE(Shown(view->Tabs[0].CanRewardObj));
    EXPECT_TRUE(Shown(view->Tabs[1].CanRewardObj)) << "a locked successor counts";
    // The third tab's only task, bonus, is unfinished, so nothing there can be claimed.
    EXPECT_FALSE(Shown(view->Tabs[2].CanRewardObj));
    EXPECT_TRUE(Shown(view->Tabs[0].SelectedObj));
    EXPECT_FALSE(Shown(view->Tabs[1].SelectedObj));

    TaskGridItem* energy = Row(view, "energy");
    EXPECT_TRUE(Shown(energy->GotoBtn));
    EXPECT_FALSE(Shown(energy->GetBtn));
    EXPECT_EQ(energy->ProgressNum->text, "0/1");
}

// Two separate refusals, each with its own tip: a task that is not finished, and one already
// claimed.
TEST_F(TaskViewTest, RefusedClaimsChangeNothing) {
    TaskView* view = Open();
    int energy = Player().Energy;
    Row(view, "energy")->OnClickGetAward();
    EXPECT_EQ(TipText(), Text("task_cannotreward"));
    EXPECT_FALSE(Task("energy").Rewarded);

    Finish("energy");
    Task("energy").Rewarded = true;
    view->BindValue();
    Row(view, "energy")->OnClickGetAward();
    EXPECT_EQ(TipText(), Text("task_rewarded"));
    // Compared with the balance read before the first attempt, so it covers both refusals.
    EXPECT_EQ(Player().Energy, energy);
}

// Energy and gold are paid at once and then announced, while cash and boxes are paid only when
// their popup is claimed. The tasks are finished before the panel opens, so its rows start out
// claimable.
TEST_F(TaskViewTest, ClaimsGrantByRewardTypeAndCountDailyClaims) {
    for (const char* id : {"money", "energy", "box", "gold"}) Finish(id);
    TaskView* view = Open();
    int energy = Player().Energy, gold = Player().Gold, boxes = Boxes();
    int64_t money = Player().Money;

    Row(view, "energy")->OnClickGetAward();
    EXPECT_EQ(Player().Energy, energy + 7);
    EXPECT_EQ(Current<RewardView>()->Type(), ERewardType::Energy);
    // The notice has to be closed so that the task panel is in front again for the next claim.
    ui()->CloseUI();

    Row(view, "gold")->OnClickGetAward();
    EXPECT_EQ(Player().Gold, gold + 4);
    EXPECT_EQ(Current<RewardView>()->Type(), ERewardType::Gold);
    ui()->CloseUI();

    // Cash: nothing is booked until the popup is claimed; closing it keeps the task.
    Row(view, "money")->OnClickGetAward();
    ASSERT_NE(Current<GetMoneyView>(), nullptr);
    EXPECT_EQ(Current<GetMoneyView>()->OfferedMoney(), 300);
    EXPECT_FALSE(Task("money").Rewarded);
    // Closing the popup leaves the task unclaimed, so the same row can offer the money a second
    // time.
    Current<GetMoneyView>()->ClickClose();
    EXPECT_EQ(CurrentPanel(), "ui_task");
    EXPECT_FALSE(Task("money").Rewarded);
    Row(view, "money")->OnClickGetAward();
    Current<GetMoneyView>()->ClickGet();
    EXPECT_TRUE(Task("money").Rewarded);
    EXPECT_EQ(Player().Money, money + 300);
    ui()->CloseUI();

    // Boxes: granted by the item popup's claim.
    Row(view, "box")->OnClickGetAward();
    ASSERT_NE(Current<GetItemView>(), nullptr);
    EXPECT_FALSE(Task("box").Rewarded);
    Current<GetItemView>()->ClickGet();
    EXPECT_TRUE(Task("box").Rewarded);
    EXPECT_EQ(Boxes(), boxes + 2);

    // Money was tried twice but counts once, since the closed popup claimed nothing. That makes 4
    // of the 5 this task needs, so it is still unfinished itself.
    EXPECT_EQ(Task("claims").Count, 4) << "every daily claim counts once";
    for (const char* id : {"money", "energy", "box", "gold"}) EXPECT_TRUE(Task(id).Rewarded) << id;
}

// The gold task names a window, ui_sign, and goes there. a1 names none, so its button closes the
// panel and leaves the board.
TEST_F(TaskViewTest, GoButtonOpensTheTaskWindowOrReturnsToTheBoard) {
    TaskView* view = Open();
    Row(view, "gold")->OnClickGoto();
    EXPECT_EQ(CurrentPanel(), "ui_sign");
    ui()->ReturnHome();
    view = Open();
    ASSERT_TRUE(world.Click("ui_task/Window/ArchivementTab"));
    Row(view, "a1")->OnClickGoto();
    EXPECT_EQ(CurrentPanel(), "");
    EXPECT_FALSE(ui()->ShowingUI());
    // The panel was last left on the achievement tab, so this entry shows that the choice is not
    // carried over.
    view = Open();
    EXPECT_EQ(view->TabType(), ETaskTabType::DailyTask) << "every entry starts on the daily tab";
}

class AuditTaskViewTest : public TaskViewTest {
protected:
    // Set in the constructor because gtest runs it before SetUp(), so the flag is in place when
    // the hub fixture starts.
    AuditTaskViewTest() { startInAudit = true; }
};

TEST_F(AuditTaskViewTest, BonusTabIsHidden) {
    TaskView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Shown(view->Tabs[0].Button));
    EXPECT_TRUE(Shown(view->Tabs[1].Button));
    EXPECT_FALSE(Shown(view->Tabs[2].Button));
}

// The reward of 300 units is shown divided by 10000, hence 0.03.
TEST_F(TaskViewTest, ACashRewardNamesItsAmountInYuan) {
    TaskView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(Row(view, "money"), nullptr);
    EXPECT_EQ(Row(view, "money")->RewardName->text, "0.03元");
}

}  // namespace
