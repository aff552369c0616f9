/*
 * Drives the hub of the main scene by button clicks and by changes to the player's record, then
 * steps the world and reads what the hub shows. Most tests follow that path: the record is the
 * source, and the hub's texts, red points and buttons catch up when frames run. Timed rewards are
 * tested by setting their elapsed seconds instead of waiting. The panels offered on entry depend
 * on the audit flag and on whether the player is new, which the fixture settles before the first
 * frame.
 */
#include "game/gameplay/hub/main_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/number_roll.h"
#include "engine/io/prefs.h"
#include "game/cash/get_money_view.h"
#include "game/foundation/config.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/tables/task_tbl.h"
#include "game/gameplay/battle/battle_field_layout.h"
#include "game/gameplay/hub/fly_red.h"
#include "game/gameplay/hub/fx_main_view.h"
#include "game/ui/tips_view.h"
#include "tests/game/hub/hub_fixture.h"

using namespace game;

namespace {

class MainPageTest : public hubtest::HubFixture {
protected:
    // Builds the expected text through the same localization table the hub uses, so a change of
    // wording does not break the tests.
    static std::string Format(const std::string& key, const std::vector<engine::FormatArg>& args) {
        return LocalizationManager::Instance()->GetStringFormat(key, args);
    }
    static std::string TipText() { return TipsView::Instance()->TipsText->text; }
};

class AuditMainPageTest : public MainPageTest {
protected:
    void SetUp() override {
        // Must come before the base SetUp, which reads the flag while it loads the tables and
        // builds the scene; set later, the entry would already have run in normal mode.
        startInAudit = true;
        MainPageTest::SetUp();
    }
};

}  // namespace

TEST_F(MainPageTest, FirstUpdateReportsTheEntryAndLoginAndOffersTheBonusPanel) {
    // The fixture notes this name after the first frame and then closes the panel, so CurrentPanel
    // would be empty by now.
    EXPECT_EQ(firstPanel, "ui_bonus");
    EXPECT_EQ(host->CallCount("gameEntrance"), 1);
    auto login = host->LastArgs("SDKLogin");
    // The arguments come as an optional that is empty if the host was never called, so this must
    // hold before the lines below unwrap it.
    ASSERT_TRUE(login.has_value());
    ASSERT_EQ(login->size(), 1u);
    EXPECT_EQ(std::get<std::string>((*login)[0]), Player().GUID);
    EXPECT_TRUE(Shown(hub->noauditGOB));
    EXPECT_FALSE(Shown(hub->auditGOB));
    EXPECT_EQ(ui()->MainView, hub);

    world.RunSeconds(1.f);
    EXPECT_EQ(CurrentPanel(), "") << "the bonus panel is offered once";
}

TEST_F(AuditMainPageTest, InAuditModeTheHubSwitchesTextsAndGroupsAndOffersNoBonus) {
    EXPECT_EQ(firstPanel, "");
    EXPECT_FALSE(Shown(hub->noauditGOB));
    EXPECT_TRUE(Shown(hub->auditGOB));
    EXPECT_EQ(LocalizationManager::Instance()->GetString("message_des_money"), "钻石");
    engine::GameObject* cloud = BattleManager::Instance()->transform().Find("FxMainView");
    ASSERT_NE(cloud, nullptr);
    // Checks the cloud's own flag, because the fixture switches the battle object above it off and
    // Shown would then be false in any mode.
    EXPECT_FALSE(cloud->activeSelf()) << "no cloud in audit mode";

    // The cash-only buttons do nothing even when reached.
    hub->ClickWithDraw();
    hub->ClickHead();
    hub->ClickTree();
    EXPECT_EQ(CurrentPanel(), "");

    // 100 s is well past the pause after which the packet would start in normal mode, so only
    // audit mode can hold it back.
    Player().FlyRedPocketTime = 100;
    world.RunSeconds(0.5f);
    EXPECT_FALSE(Shown(hub->FlyReward)) << "no wandering red packet in audit mode";
}

TEST_F(MainPageTest, EveryButtonOpensItsPanel) {
    const std::pair<const char*, const char*> buttons[] = {
        {"SignBtn", "ui_sign"},
        {"SevenGoalBtn", "ui_sevengoal"},
        {"TaskBtn", "ui_task"},
        {"RouletteBtn", "ui_roulette"},
        {"WinPhoneBtn", "ui_winPhone"},
        {"ZhanBuBtn", "ui_zhanbu"},
        {"WithdrawBtn", "ui_withdraw"},
        {"WithdrawvideoBtn", "ui_withDrawVideo"},
        {"LevelUpRewardBtn", "ui_hcjl"},
        {"TreeBtn", "ui_pig"},
        {"BonusBtn", "ui_bonus"},
        {"ExpeditionBtn", "ui_technology"},
        {"ResearchBtn", "ui_research"},
        {"ReserachBtn", "ui_research"},
        {"RoleUpgradeBtn", "ui_heroupgrade"},
        {"shopBtn", "ui_shop"},
        {"HeadBtn", "ui_usercenter"},
        {"AddGoldBtn", "ui_getFreeGold"},
        {"yuanbaoBtn", "ui_savemoneybox"},
    };
    for (const auto& [button, panel] : buttons) {
        ASSERT_TRUE(world.Click(button)) << button;
        EXPECT_EQ(CurrentPanel(), panel) << button;
        // Each round starts from the bare hub, so a panel left open by one button cannot pass for
        // the next button's result.
        ui()->ReturnHome();
    }
}

TEST_F(MainPageTest, SevenGoalButtonAfterThePeriodShowsTheEndTip) {
    // A start date far in the past puts today outside the goal period whenever the test runs.
    Player().SevenGoalDatas.StartTime = "2000-01-01";
    ASSERT_TRUE(world.Click("SevenGoalBtn"));
    EXPECT_EQ(CurrentPanel(), "");
    EXPECT_EQ(TipText(), LocalizationManager::Instance()->GetString("seven_end"));
}

TEST_F(MainPageTest, CountersFollowTheRecord) {
    Player().Money = 12345;
    Player().Gold = 17;
    Player().Yuanbao = 2500;
    Player().Energy = 33;
    // This "Energy" lives in the prefs store and feeds the RMB text, while Player().Energy feeds
    // LeaveCount; the differing values 456 and 33 show that the two are not mixed up.
    engine::PlayerPrefs::SetInt("Energy", 456);
    // Gives the rolling counters time to reach their final values before the texts are compared.
    world.RunSeconds(0.7f);
    EXPECT_EQ(hub->Money->text, "1.2345元") << "cash reads as yuan";
    EXPECT_EQ(hub->Gold->text, "17");
    EXPECT_EQ(hub->yuanbaoNumText->text, "2500");
    EXPECT_EQ(hub->LeaveCount->text, Format("buy_energy", {33, Config::Get<int>("MaxEnergy")}));
    EXPECT_EQ(hub->RMB->text, "456");
}

// The money counter counts through the values between instead of jumping,
// and a second change while it rolls heads on from where it is.
// The units a counter's yuan text stands for ("0.1234元" -> 1234).
int64_t Units(const std::string& yuan) {
    // stod stops at the yuan sign, and rounding is needed because a product such as 0.1234 * 10000
    // may land just beside the whole number.
    return std::llround(std::stod(yuan) * 10000.0);
}

TEST_F(MainPageTest, ACounterRollsToItsNewValue) {
    Player().Money = 1000;
    // Lets the counter come to rest at 1000, so the next roll has a known starting point.
    world.RunSeconds(1.f);
    ASSERT_EQ(hub->Money->text, "0.10元");
    Player().Money = 2000;
    world.RunSeconds(engine::NumberRoll::Seconds / 2);
    int64_t mid = Units(hub->Money->text);
    EXPECT_GT(mid, 1000);
    EXPECT_LT(mid, 2000);
    Player().Money = 500;
    // Two frames are enough for the counter to turn but far too few to arrive, so the value must
    // lie between mid and 500.
    world.Step(2);
    int64_t turned = Units(hub->Money->text);
    EXPECT_LT(turned, mid) << "rolls down from where it was";
    EXPECT_GT(turned, 500);
    world.RunSeconds(engine::NumberRoll::Seconds);
    EXPECT_EQ(hub->Money->text, "0.05元");
}

TEST_F(MainPageTest, StageTextShowsBlockAndLevelWithinIt) {
    // Five levels form a block: level 10 gives (10 - 1) / 5 + 1 = 2 and (10 - 1) % 5 + 1 = 5, and
    // level 11 opens block 3 at step 1.
    const struct { int level, block, step; } cases[] = {{10, 2, 5}, {11, 3, 1}, {1, 1, 1}};
    for (auto c : cases) {
        Player().GameLevel = c.level;
        hub->SetStageText();
        EXPECT_EQ(hub->Stage->text, Format("game_level", {c.block, c.step})) << "level " << c.level;
    }
    EXPECT_EQ(hub->Stage->text, "第1-1关");
}

TEST_F(MainPageTest, OnlineRewardCountsDownShowsClaimableAndHidesWhenAllAreClaimed) {
    // Row 5 needs 900 s after claiming row 4.
    Player().OnlineRewardData.RewardedId = 4;
    // 900 - 294.5 leaves 605.5 s; the half second is dropped from the text, and 605 s read as
    // 10:05.
    Player().OnlineRewardData.OnlineTime = 294.5f;
    hub->RefreshOnlineReward();
    world.Step();
    EXPECT_EQ(hub->LeaveTime->text, "10:05");
    EXPECT_FALSE(Shown(hub->CanRewardOnline));
    EXPECT_TRUE(Shown(hub->OnlineRewardBtn));

    // A changed online time is picked up by the next frame alone, without the RefreshOnlineReward
    // call made after RewardedId was set.
    Player().OnlineRewardData.OnlineTime = 901.f;
    world.Step();
    EXPECT_EQ(hub->LeaveTime->text, "");
    EXPECT_TRUE(Shown(hub->CanRewardOnline));

    Player().OnlineRewardData.RewardedId = 5;
    hub->RefreshOnlineReward();
    world.Step();
    EXPECT_FALSE(Shown(hub->OnlineRewardBtn)) << "every reward of the day is claimed";
}

TEST_F(MainPageTest, OnlineRewardClaimOpensTheCashPopupAndTheNextStepStartsFromTheClaim) {
    Player().OnlineRewardData.OnlineTime = 30.f;
    hub->RefreshOnlineReward();
    world.Step();
    ASSERT_TRUE(world.Click("OnlineRewardBtn"));
    // With 30 of 60 s gone the tap opens nothing and leads to a tip with the remaining half
    // minute.
    EXPECT_EQ(CurrentPanel(), "") << "row 1 needs 60 s";
    world.Step();
    EXPECT_EQ(TipsView::Instance()->TipsText->text, "再在线00:30即可领取") << "the early tap says how long is left";

    Player().OnlineRewardData.OnlineTime = 75.f;
    world.Step();
    ASSERT_TRUE(world.Click("OnlineRewardBtn"));
    ASSERT_EQ(CurrentPanel(), "ui_getmoney");
    auto* popup = Current<GetMoneyView>();
    EXPECT_EQ(popup->OfferedMoney(), 20) << "row 1 of the shipped online rewards";
    EXPECT_EQ(popup->Type(), EGetMoneyType::OnlineReward);
    // The step counts as claimed and the clock restarts at the tap, before the popup is answered,
    // so closing the popup does not bring the step back.
    EXPECT_EQ(Player().OnlineRewardData.RewardedId, 1);
    EXPECT_LT(Player().OnlineRewardData.OnlineTime, 0.1f);

    // Closing the popup (or claiming) looks up the next step: row 2, 180 s.
    PastFeedAdDelay();
    ASSERT_TRUE(world.Click("ui_getmoney/Window/CloseBtn"));
    world.Step();
    ASSERT_NE(hub->NextOnlineReward(), nullptr);
    EXPECT_EQ(hub->NextOnlineReward()->id, 2);
    // Only the minutes are compared, since the seconds depend on how many frames ran: after the
    // wait of 2.6 s a little over 177 of the 180 s are left.
    EXPECT_EQ(hub->LeaveTime->text.substr(0, 3), "02:") << hub->LeaveTime->text;
}

TEST_F(MainPageTest, WanderingRedPacketStartsAfterItsPauseUntilTheDailyLimit) {
    const int limit = Config::Get<int>("FlyRedPocketDailyCount");
    Player().FlyRedPocketDailyCount = limit;
    // 40 s is past the pause and 10 s, used further down, is short of it, so here the daily limit
    // alone keeps the packet away.
    Player().FlyRedPocketTime = 40.f;
    world.RunSeconds(0.2f);
    EXPECT_FALSE(Shown(hub->FlyReward)) << "the day's limit is reached";

    // Leaves one packet for the day, which the tap below uses up.
    Player().FlyRedPocketDailyCount = limit - 1;
    Player().FlyRedPocketTime = 10.f;
    world.RunSeconds(0.2f);
    EXPECT_FALSE(Shown(hub->FlyReward)) << "before its pause";

    Player().FlyRedPocketTime = 40.f;
    world.Step();
    ASSERT_TRUE(Shown(hub->FlyReward));
    glm::vec3 from = hub->FlyReward->transform().position();
    world.RunSeconds(1.f);
    // After one second the straight distance covered should equal Speed, with 5 units of slack for
    // frame steps.
    EXPECT_NEAR(glm::distance(from, hub->FlyReward->transform().position()), hub->FlyReward->Speed,
                5.f);

    ASSERT_TRUE(world.Click("FlyButton"));
    EXPECT_FALSE(Shown(hub->FlyReward));
    ASSERT_EQ(CurrentPanel(), "ui_getmoney");
    auto* popup = Current<GetMoneyView>();
    EXPECT_EQ(popup->Type(), EGetMoneyType::FlyRed);
    EXPECT_GE(popup->OfferedMoney(), Config::Get<int>("FlyRedPocketMoneyMin"));
    EXPECT_LE(popup->OfferedMoney(), Config::Get<int>("FlyRedPocketMoneyMax"));
    // The tap itself counts the packet and restarts the pause, whatever the player then does with
    // the popup.
    EXPECT_EQ(Player().FlyRedPocketDailyCount, limit);
    EXPECT_LT(Player().FlyRedPocketTime, 0.1f);

    ui()->ReturnHome();
    Player().FlyRedPocketTime = 40.f;
    world.RunSeconds(0.2f);
    EXPECT_FALSE(Shown(hub->FlyReward)) << "not again that day";
}

TEST_F(MainPageTest, WanderingRedPacketLoopsOverItsPoints) {
    flyReward* fly = hub->FlyReward;
    fly->ShowFly();
    // To and fro and a bit: it never covers the road nor a side button, and it goes its whole way.
    std::vector<engine::Transform::Rect> keepOff;
    std::vector<glm::vec2> road = BattleRoad();
    glm::vec2 half(BattleFieldShape::RoadWidth / 2);
    // Each stretch between two road points becomes a rectangle, widened by half the road's width
    // on all sides.
    for (size_t i = 0; i + 1 < road.size(); ++i)
        keepOff.push_back({glm::min(road[i], road[i + 1]) - half, glm::max(road[i], road[i + 1]) + half});
    for (const char* button : {"TreeBtn", "LevelUpRewardBtn", "ZhanBuBtn", "WinPhoneBtn"})
        keepOff.push_back(world.Find(button)->transform().WorldRect());
    // The extremes start beyond any real position, so the first frame replaces both.
    float left = 1e9f, right = -1e9f;
    // 1200 frames, 20 s at 60 frames a second, long enough for the packet to reach both ends of
    // its way.
    for (int i = 0; i < 60 * 20; ++i) {
        world.Step();
        engine::Transform::Rect r = hub->FlyButton->transform().WorldRect();
        left = std::min(left, r.center().x);
        right = std::max(right, r.center().x);
        // Two rectangles overlap only if they do so on both axes; the strict comparisons let the
        // packet touch an edge without failing.
        for (const engine::Transform::Rect& k : keepOff)
            ASSERT_FALSE(r.min.x < k.max.x && r.max.x > k.min.x && r.min.y < k.max.y && r.max.y > k.min.y)
                << "at " << r.center().x << ", " << r.center().y;
    }
    // The ends are measured at the packet's center, so this shows that it travels the whole strip
    // and does not avoid the obstacles by staying put.
    EXPECT_NEAR(left, BattleFieldShape::OpenStripFrom.x, 3.f);
    EXPECT_NEAR(right, BattleFieldShape::OpenStripTo.x, 3.f);
    // After many passes the flight is still running; it ends through Hide, not by itself.
    EXPECT_EQ(fly->CurrentType(), flyReward::state::start);
    fly->Hide();
    EXPECT_EQ(fly->CurrentType(), flyReward::state::end);
}

TEST_F(MainPageTest, BossRedPacketButtonTipsWhenNoneWaitsAndOpensTheBossPopup) {
    ASSERT_TRUE(world.Click("BossRedPocketBtn"));
    EXPECT_EQ(CurrentPanel(), "");
    EXPECT_EQ(TipText(), LocalizationManager::Instance()->GetString("bossRedPocektNotExits"));
    // The button's background follows the queue on the next frame, so one step is needed before
    // its state is read, here and after the queue is filled.
    world.Step();
    EXPECT_FALSE(Shown(hub->BossRedPocketBg));

    Player().BossRedPocketList = {300, 400};
    world.Step();
    EXPECT_TRUE(Shown(hub->BossRedPocketBg));
    EXPECT_EQ(hub->BossNum->text, "2");
    ASSERT_TRUE(world.Click("BossRedPocketBtn"));
    EXPECT_EQ(CurrentPanel(), "ui_getbossmoney");
}

TEST_F(MainPageTest, InAuditModeTheBossRedPacketIsCreditedThroughTheCashPopup) {
    sdk()->SetInAudit(true);
    Player().BossRedPocketList = {300, 400};
    int64_t money = Player().Money;
    // Audit mode needs neither a video nor a further tap: the first packet, 300, is credited
    // within this call, 400 stays queued, and only the notice is left on screen.
    hub->ClickBossRedPocket();
    EXPECT_EQ(Player().Money, money + 300);
    EXPECT_EQ(Player().BossRedPocketList, std::vector<int>{400});
    EXPECT_EQ(CurrentPanel(), "ui_reward");
}

TEST_F(MainPageTest, RedPointsFollowTheirData) {
    world.RunSeconds(0.2f);
    // All three points must start dark, otherwise the checks after the change would prove nothing.
    EXPECT_FALSE(Shown(hub->SevenRed));
    EXPECT_FALSE(Shown(hub->SaveRichRed));
    EXPECT_FALSE(Shown(hub->TaskRed));

    ASSERT_FALSE(Player().SevenGoalDatas.Goals.empty());
    Player().SevenGoalDatas.Goals[0].Status = 1;
    // One above the player's current threshold, which is enough to light the point.
    Player().Yuanbao = Player().yuanbaoLevelNum + 1;
    const TaskConfig& task = TableManager::GetTable<TaskTbl>()->list.front();
    // Taking the needed count from the table row keeps the task exactly complete even if the
    // shipped numbers change.
    Player().TaskData.GetTask(task.taskId).Count = task.needCount;  // done, not claimed
    world.Step();
    EXPECT_TRUE(Shown(hub->SevenRed));
    EXPECT_TRUE(Shown(hub->SaveRichRed));
    EXPECT_TRUE(Shown(hub->TaskRed));
}

TEST_F(MainPageTest, TheSignInPanelIsOfferedOnceToAReturningPlayer) {
    // The fixture's first frame ran with a new player and offered the bonus panel; clearing the
    // flag makes the next frame treat the player as returning.
    Player().IsNewPlayer = false;
    world.Step();
    EXPECT_EQ(CurrentPanel(), "ui_sign");
    ui()->ReturnHome();
    // Half a second of further frames shows that the offer is not repeated once the panel has been
    // closed.
    world.RunSeconds(0.5f);
    EXPECT_EQ(CurrentPanel(), "");
}

