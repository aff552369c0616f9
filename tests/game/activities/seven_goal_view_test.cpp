// The seven-day goal panel: rows and their order, the day strip, days not
// begun, the period's end, ad goals, go buttons, claims, and the prize paid
// through the game server.
#include "game/activities/seven_goal/seven_goal_view.h"

#include <gtest/gtest.h>

#include <string>

#include "game/activities/seven_goal/seven_goal_item.h"
#include "game/cash/get_money_view.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/tables/seven_goal_tbl.h"
#include "game/platform/net_work.h"
#include "game/platform/we_chat_util.h"
#include "game/rewards/get_item_view.h"
#include "game/ui/tips_view.h"
#include "tests/game/hub/hub_fixture.h"
#include "tests/game/platform/capture_server.h"

using namespace game;

namespace {

// Sets up a known goal table and a fresh goal record, then works the panel the way a player does:
// open it, find a row by type, press its button and see what changed. Tests write progress, status
// and start date straight into the player's record and open the panel afterwards so that it shows
// them. In the record, status 1 means claimable and 2 claimed. The derived fixtures reuse all of
// this, one adding an HTTP server that captures payout requests, the other starting the game in
// audit mode.
class SevenGoalViewTest : public hubtest::HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        // The tables are replaced before Goals().Init(), so the record is set up with these rows
        // in place. Within a day each type occurs once, which lets Row() find a row by type alone.
        // The day 3 rows carry just a type and a count because they serve only the go button test.
        TableManager::RefreshTbl("SevenGoal", R"([
            {"day":1,"type":1,"desc":"看x次视频","maxProgress":2,"score":10,"rewardtype":3,"money":1},
            {"day":1,"type":7,"desc":"合成x次","maxProgress":5,"score":10,"rewardtype":2,"money":6},
            {"day":1,"type":8,"desc":"击败x个敌人","maxProgress":3,"score":30,"rewardtype":4,"money":500},
            {"day":2,"type":8,"desc":"击败x个敌人","maxProgress":9,"score":10,"rewardtype":4,"money":500},
            {"day":3,"type":4,"maxProgress":1},{"day":3,"type":6,"maxProgress":1},{"day":3,"type":10,"maxProgress":1},
            {"day":5,"type":7,"desc":"合成x次","maxProgress":9,"score":10,"rewardtype":4,"money":500}])");
        // The prize needs 30 points, exactly the score of the day 1 enemy goal. The prize tests
        // set 30 to qualify and 20 to fall short.
        TableManager::RefreshTbl("SevenGoalWithDrawItem",
                                 R"([{"id":1,"maxProgress":30,"amount":0.3,"actualAmount":0.3}])");
        // The assignment drops whatever record the hub fixture left behind, so no progress, status
        // or start date carries over into Init().
        Goals() = SevenGoalData{};
        Goals().Init();
        ui()->ReturnHome();
    }
    static SevenGoalData& Goals() { return Player().SevenGoalDatas; }
    // Gives a reference into the live record, so a write through it changes the player's data. The
    // pair must exist in the table above, since the result is dereferenced unchecked.
    static SevenGoalItemData& Goal(int type, int day) { return *Goals().GetByDayType(type, day); }
    // The record began `days` days before today.
    void StartedDaysAgo(int days) {
        // The day number is one more than the argument: 0 makes today day 1, 1 makes it day 2.
        // Call it before Open(), so that the panel opens on the shifted date.
        Goals().StartTime = engine::Clock::Now().AddDays(-days).ToString("yyyy-MM-dd");
    }
    // Going home first closes the panel of an earlier call, so the rows come from the record as it
    // is now. Tests take the returned pointer anew after each call.
    SevenGoalView* Open() {
        ui()->ReturnHome();
        ui()->ShowUI("ui_sevengoal");
        return Current<SevenGoalView>();
    }
    // Keeps the order of Items(), so comparing the result with a list checks the sorting as well
    // as the set of rows.
    static std::vector<int> RowTypes(SevenGoalView* view) {
        std::vector<int> types;
        for (SevenGoalItem* row : view->Items()) types.push_back(row->Type());
        return types;
    }
    // Searches only the rows on show, so the day that holds the goal must be displayed first;
    // otherwise the result is null.
    static SevenGoalItem* Row(SevenGoalView* view, int type) {
        for (SevenGoalItem* row : view->Items())
            if (row->Type() == type) return row;
        return nullptr;
    }
    static std::string TipText() { return TipsView::Instance()->TipsText->text; }
    static std::string Text(const std::string& key) {
        return LocalizationManager::Instance()->GetString(key);
    }
};

TEST_F(SevenGoalViewTest, RowsClaimableFirstThenInProgressThenClaimed) {
    // One goal is put in each state. The ad goal is left untouched as the one in progress, and the
    // expected order differs from the table's order of ad, compose, enemy.
    Goal(SevenGoalType::Enemy, 1).Status = 2;
    Goal(SevenGoalType::Compose, 1).CurrentProgress = 5;
    Goal(SevenGoalType::Compose, 1).Status = 1;
    SevenGoalView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(RowTypes(view),
              (std::vector<int>{SevenGoalType::Compose, SevenGoalType::Ad, SevenGoalType::Enemy}));
    SevenGoalItem* compose = Row(view, SevenGoalType::Compose);
    // The x in the table's description is replaced by the number, here 5.
    EXPECT_EQ(compose->Desc->text, "合成5次");
    EXPECT_TRUE(Shown(compose->GetButton));
    SevenGoalItem* ad = Row(view, SevenGoalType::Ad);
    EXPECT_TRUE(Shown(ad->WatchButton)) << "an ad goal in progress is watched, not gone to";
    EXPECT_FALSE(Shown(ad->GotoButton));
    EXPECT_TRUE(Shown(Row(view, SevenGoalType::Enemy)->Got));
    EXPECT_TRUE(Shown(view->Days()[0]->RedPoint));
    EXPECT_TRUE(Shown(view->Days()[0]->ClickObj));
    EXPECT_FALSE(Shown(view->Days()[1]->ClickObj));

    // All claimed: every row with its marker, and no red point.
    for (SevenGoalItemData& goal : Goals().Goals)
        if (goal.Day == 1) goal.Status = 2;
    // The statuses were changed behind the open panel, so it is opened again before its rows and
    // red point are read.
    view = Open();
    EXPECT_EQ(view->Items().size(), 3u);
    for (SevenGoalItem* row : view->Items()) EXPECT_TRUE(Shown(row->Got));
    EXPECT_FALSE(Shown(view->Days()[0]->RedPoint));
}

TEST_F(SevenGoalViewTest, EveryDaysTabIsWholeInTheStripOnEveryDay) {
    for (int day = 1; day <= 7; ++day) {
        StartedDaysAgo(day - 1);
        SevenGoalView* view = Open();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->NowDay(), day);
        // World rectangles take the scroll position into account, so a tab scrolled partly out of
        // the strip fails the check. Each of the seven possible current days is tried against all
        // seven tabs.
        auto strip = view->DayScroll->gameObject()->transform().WorldRect();
        ASSERT_EQ(view->Days().size(), 7u);
        for (game::DayItem* tab : view->Days()) {
            auto r = tab->transform().WorldRect();
            EXPECT_GE(r.min.x, strip.min.x) << "day " << day << ", tab " << tab->gameObject()->name();
            EXPECT_LE(r.max.x, strip.max.x) << "day " << day;
        }
    }
}

TEST_F(SevenGoalViewTest, DaysNotBegunAreRefusedAndPastDaysOpen) {
    StartedDaysAgo(1);  // day 2
    SevenGoalView* view = Open();
    // The index counts from zero, so this is day 5. That day has a row in the table, so it is
    // refused for its date and not for want of goals.
    view->Days()[4]->Click();
    EXPECT_EQ(TipText(), Text("qrmb_3"));
    EXPECT_EQ(view->NowDay(), 2);
    view->Days()[0]->Click();
    EXPECT_EQ(view->NowDay(), 1);
    EXPECT_EQ(view->Items().size(), 3u);
}

TEST_F(SevenGoalViewTest, AfterThePeriodNoRowsButRedPointsAndASave) {
    // This goal stays unclaimed when the period ends, and it is what keeps the red point of day 1
    // lit below.
    Goal(SevenGoalType::Compose, 1).Status = 1;
    StartedDaysAgo(400);
    SevenGoalView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Items().empty());
    EXPECT_FLOAT_EQ(view->Progress1->value(), 0.f);
    EXPECT_TRUE(Shown(view->Days()[0]->RedPoint));
    // Initialising the data again replaces what is in memory, so IsEnd can be true afterwards only
    // if it had been stored.
    DataManager::Instance()->Init();
    EXPECT_TRUE(Goals().IsEnd) << "the end of the period was saved";
}

TEST_F(SevenGoalViewTest, EachCompletedVideoCountsForTheAdGoalAtOnce) {
    SevenGoalView* view = Open();
    SevenGoalItem* ad = Row(view, SevenGoalType::Ad);
    // On an ad row this starts the video, and WatchVideo() completes it. The same row pointer is
    // used for both videos, which shows that the open panel updates in place without being
    // reopened.
    ad->Goto();
    WatchVideo();
    EXPECT_EQ(Goal(SevenGoalType::Ad, 1).CurrentProgress, 1);
    EXPECT_EQ(ad->ProgressText->text, "1/2");
    world.RunSeconds(4.f);  // past the video cool-down
    ad->Goto();
    WatchVideo();
    EXPECT_EQ(Goal(SevenGoalType::Ad, 1).Status, 1);
    EXPECT_TRUE(Shown(ad->GetButton));
    EXPECT_TRUE(Shown(view->Days()[0]->RedPoint));
}

TEST_F(SevenGoalViewTest, GoButtonsLeadToTheGoalsPanelOrTheBoard) {
    // An empty panel name stands for the board, where no panel is open.
    const struct {
        int type;
        const char* panel;
    } cases[] = {{SevenGoalType::Compose, ""},
                 {SevenGoalType::Enemy, ""},
                 {SevenGoalType::Roulette, "ui_roulette"},
                 {SevenGoalType::Sign, "ui_sign"},
                 {SevenGoalType::DH, "ui_winPhone"}};
    // Makes today day 3, so the rows of day 1 and of day 3 can both be shown.
    StartedDaysAgo(2);
    for (const auto& c : cases) {
        // Goto() leaves this panel, so each case needs a newly opened one.
        SevenGoalView* view = Open();
        view->ShowTaskByDay(c.type == SevenGoalType::Compose || c.type == SevenGoalType::Enemy ? 1
                                                                                               : 3);
        SevenGoalItem* row = Row(view, c.type);
        ASSERT_NE(row, nullptr) << c.type;
        row->Goto();
        EXPECT_EQ(CurrentPanel(), c.panel) << c.type;
    }
}

TEST_F(SevenGoalViewTest, AClaimPaysCashAddsItsPointsOnceAndOnlyWhenTaken) {
    Goal(SevenGoalType::Enemy, 1).CurrentProgress = 3;
    Goal(SevenGoalType::Enemy, 1).Status = 1;
    SevenGoalView* view = Open();
    int64_t money = Player().Money;
    // Get() only opens the popup. Status, points and money change when the popup's own claim
    // button is pressed, which is why closing it leaves the goal claimable.
    Row(view, SevenGoalType::Enemy)->Get();
    ASSERT_NE(Current<GetMoneyView>(), nullptr);
    Current<GetMoneyView>()->ClickClose();
    EXPECT_EQ(Goal(SevenGoalType::Enemy, 1).Status, 1) << "closed unclaimed";

    view = Open();
    Row(view, SevenGoalType::Enemy)->Get();
    Current<GetMoneyView>()->ClickGet();
    EXPECT_EQ(Goal(SevenGoalType::Enemy, 1).Status, 2);
    // The record began at 0, so 30 is the goal's score counted a single time.
    EXPECT_EQ(Goals().CurrentProgress, 30);
    EXPECT_EQ(Player().Money, money + 500);

    view = Open();
    Row(view, SevenGoalType::Enemy)->Get();
    EXPECT_EQ(CurrentPanel(), "ui_sevengoal") << "a claimed goal is never claimed again";
    EXPECT_EQ(Goals().CurrentProgress, 30);
}

// A row names its reward with the amount the claim pays: cash as yuan outside
// audit mode, the kind and count (diamonds for money) in audit mode.
struct RewardCase {
    int type;
    float money;
    const char* text;
};

// One goal and row supply the rest of the content while name, type and amount are overwritten for
// each case. The fixed name keeps the expected texts independent of the table. The mode is that of
// the calling fixture, so the same helper serves both.
void ExpectRewardTexts(const SevenGoalItemData& goal, const SevenGoalConfig& row,
                       std::initializer_list<RewardCase> cases) {
    SevenGoalItemContent content(goal, row);
    content.rewardName = "红包";
    for (const RewardCase& c : cases) {
        content.rewardType = c.type;
        content.money = c.money;
        EXPECT_EQ(SevenGoalItem::RewardText(content), c.text) << c.type;
    }
}

TEST_F(SevenGoalViewTest, ARowShowsTheAmountItsClaimPays) {
    SevenGoalView* view = Open();
    ASSERT_NE(view, nullptr);
    // Cash is shown at 10000 units to the yuan, so the 500 in the table reads as 0.05.
    EXPECT_EQ(Row(view, SevenGoalType::Enemy)->MoneyDesc->text, "0.05元");
    const SevenGoalConfig* row = TableManager::GetTable<SevenGoalTbl>()->GetSevenGoalItemByDayType(1, SevenGoalType::Enemy);
    // Outside audit mode type 2 is converted too: 6 units become 0.0006 yuan, not a count of 6.
    ExpectRewardTexts(Goal(SevenGoalType::Enemy, 1), *row, {{4, 300, "红包 0.03元"}, {2, 6, "红包 0.0006元"}});
}

class SevenPrizeTest : public SevenGoalViewTest {
protected:
    // The msg field is JSON carried inside a JSON string, hence the escaped quotes. The outer
    // status stays "success" even for a refusal; only the inner success flag tells the two answers
    // apart.
    static std::string Answer(bool success) {
        std::string msg = std::string(R"({\"success\":)") + (success ? "true" : "false") +
                          R"(,\"adCoin\":0,\"adCount\":0})";
        return R"({"status":"success","msg":")" + msg + "\"}";
    }
    // Enough points, the account bound, the game server at the capture server.
    SevenGoalView* Ready(platformtest::CaptureServer& server) {
        // Exactly the prize's threshold, so meeting it without exceeding it must be enough.
        Goals().CurrentProgress = 30;
        Player().BindWeChat = true;
        NetWork::Instance()->Url = server.Url();
        return Open();
    }
    // Lets the world run until no withdrawal is pending. Callers assert the result, because the
    // checks after it mean nothing while an answer is still outstanding.
    bool Settled() {
        return world.AwaitAnswers([] { return !WeChatUtil::Instance()->WithdrawPending(); }, 10.f);
    }
};

TEST_F(SevenPrizeTest, ThePrizeIsDrawnOnlyWhenTheServerAcceptsThePayout) {
    platformtest::CaptureServer refusing(Answer(false));
    SevenGoalView* view = Ready(refusing);
    view->GotoDraw();
    ASSERT_TRUE(Settled());
    ASSERT_EQ(refusing.Count(), 1);
    EXPECT_NE(refusing.Last().body.find(R"("withdrawId":"101")"), std::string::npos)
        << refusing.Last().body;
    EXPECT_EQ(TipText(), Text("withdraw_fail"));
    EXPECT_NE(Goals().GetWithDrawInfo(1)->Status, 2) << "a refused payout draws nothing";
    EXPECT_EQ(Goals().CurrentProgress, 30);

    // A second server has its own count, so the check at the end covers only the requests made
    // after the refusal.
    platformtest::CaptureServer accepting(Answer(true));
    view = Ready(accepting);
    view->GotoDraw();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(TipText(), Text("withdraw_success"));
    EXPECT_EQ(Goals().GetWithDrawInfo(1)->Status, 2);
    // The refusal of a drawn prize comes at once as a tip, so there is nothing to wait for here.
    view->GotoDraw();
    EXPECT_EQ(TipText(), Text("withdraw_haveDone"));
    EXPECT_EQ(accepting.Count(), 1) << "no second request";
}

TEST_F(SevenPrizeTest, NotEnoughProgressOrNoAccountSendsNothing) {
    platformtest::CaptureServer server(Answer(true));
    Goals().CurrentProgress = 20;
    NetWork::Instance()->Url = server.Url();
    SevenGoalView* view = Open();
    view->GotoDraw();
    EXPECT_EQ(TipText(), Text("qrmb_8"));

    // With enough points now, the unbound account is the only thing left to stop the request.
    Goals().CurrentProgress = 30;
    Player().BindWeChat = false;
    view = Open();
    view->GotoDraw();
    // Gives a request time to go out before its absence is checked.
    world.RunSeconds(1.f);
    EXPECT_FALSE(WeChatUtil::Instance()->WithdrawPending());
    EXPECT_NE(Goals().GetWithDrawInfo(1)->Status, 2);
    // Looks for the withdrawal field instead of expecting no requests, so other traffic to the
    // same address does not fail the test.
    for (const std::string& body : server.Bodies())
        EXPECT_EQ(body.find("withdrawId"), std::string::npos);
}

class AuditSevenGoalViewTest : public SevenGoalViewTest {
protected:
    // googletest constructs the fixture before it calls SetUp(), so the flag is already set when
    // the hub fixture starts the game.
    AuditSevenGoalViewTest() { startInAudit = true; }
};

TEST_F(AuditSevenGoalViewTest, ARowShowsTheAmountItsClaimPays) {
    const SevenGoalConfig* row = TableManager::GetTable<SevenGoalTbl>()->GetSevenGoalItemByDayType(1, SevenGoalType::Enemy);
    // Audit mode shows plain numbers with no conversion to yuan: type 4 reads as 100 diamonds and
    // drops the name, while type 2 keeps the name and adds the count.
    ExpectRewardTexts(Goal(SevenGoalType::Enemy, 1), *row, {{4, 100, "100钻石"}, {2, 10, "红包 x10"}});
}

TEST_F(AuditSevenGoalViewTest, EveryDayOpensAndClaimsFollowTheRewardType) {
    SevenGoalView* view = Open();
    EXPECT_FALSE(Shown(view->DrawButton));
    view->Days()[4]->Click();
    EXPECT_EQ(view->NowDay(), 5) << "a day not begun opens in review mode";

    view->Days()[0]->Click();
    Goal(SevenGoalType::Compose, 1).CurrentProgress = 5;
    Goal(SevenGoalType::Compose, 1).Status = 1;
    // The record was changed while the panel was open, so the day is shown again to rebuild its
    // rows with the claimable status.
    view->ShowTaskByDay(1);
    int energy = Player().Energy;
    Row(view, SevenGoalType::Compose)->Get();
    // The compose goal has reward type 2, which is paid as energy through the item popup and not
    // the money popup. Its table amount of 6 is the gain checked below.
    ASSERT_NE(Current<GetItemView>(), nullptr);
    Current<GetItemView>()->ClickGet();
    EXPECT_EQ(Player().Energy, energy + 6);
    EXPECT_EQ(Goal(SevenGoalType::Compose, 1).Status, 2);
}

}  // namespace
