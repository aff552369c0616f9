// The shop, the two level ladders and their popups, the dividend tree, the
// ingot box, the dividend pool's robots and the orchard, through the panels
// of the main scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/io/prefs.h"
#include "game/activities/bonus/robot_task.h"
#include "game/activities/level_up_reward/level_up_reward_view.h"
#include "game/activities/orchard/bonus_view.h"
#include "game/activities/orchard/orchard_layout.h"
#include "game/activities/pig/pig_view.h"
#include "game/activities/shop/shop_view.h"
#include "game/cash/get_money_view.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/tables/bonus_tbl.h"
#include "game/foundation/tables/guo_yuan_tbl.h"
#include "game/foundation/tables/pig_level_tbl.h"
#include "game/foundation/tables/robot_tbl.h"
#include "game/foundation/tables/shop_tbl.h"
#include "game/gameplay/heroes/hand_book_view.h"
#include "game/ui/tips_view.h"
#include "tests/game/hub/hub_fixture.h"

using namespace game;

namespace {

// Drives the economy panels much as a player would: a test seeds the player data or a table, opens
// a panel, taps a button or calls its handler, steps the world, and compares balances, records,
// tips and the panel on top. Tables are changed before the panel that shows them is built, because
// its rows are made from them. The fixture's helpers open panels and finish reward popups. A
// derived fixture adds a fixed calendar, a small set of robots and a settable clock for the
// dividend pool.
class EconomyPanelsTest : public hubtest::HubFixture {
protected:
    static std::string Text(const std::string& key) {
        return LocalizationManager::Instance()->GetString(key);
    }
    // An absent tips view or a hidden text gives an empty string, so a message no longer on screen
    // cannot satisfy a check.
    static std::string Tip() {
        auto* tips = TipsView::Instance();
        return tips && Shown(tips->TipsText) ? tips->TipsText->text : std::string();
    }
    // Counts inventory cells holding a box. Tests compare the count before and after, so what the
    // player starts with does not matter.
    static int Boxes() {
        return static_cast<int>(std::count_if(
            Player().ItemDatas.begin(), Player().ItemDatas.end(),
            [](const auto& cell) { return cell.itemData.ItemType == ItemType::Box; }));
    }
    // Opens a panel and lets its opening steps (delayed ones too) run.
    template <class T>
    T* Open(const std::string& name) {
        ui()->ShowUI(name);
        world.RunSeconds(0.3f);
        return Current<T>();
    }
    // Takes the cash popup's money by whichever claim it offers, without doubling.
    void ClaimMoney() {
        // The popup can offer different claim buttons, so the visible one decides the path, and
        // only the last needs a video. A failed ASSERT in here leaves this helper only; the
        // calling test carries on.
        PastFeedAdDelay();
        auto* popup = Current<GetMoneyView>();
        ASSERT_NE(popup, nullptr);
        if (Shown(popup->SmallGetBtn)) {
            ASSERT_TRUE(world.Click("ui_getmoney/Window/SmallGetBtn"));
        } else if (Shown(popup->GetBtn)) {
            ASSERT_TRUE(world.Click("ui_getmoney/Window/GetBtn"));
        } else {
            ASSERT_TRUE(world.Click("ui_getmoney/Window/AdGetBtn"));
            WatchVideo();
        }
        world.Step();
    }
    // Claims the popup on top by its button once the feed ad lets it.
    void ClaimPopup(const std::string& button) {
        PastFeedAdDelay();
        ASSERT_TRUE(world.Click(button)) << button;
        world.Step();
    }
};

// ---------------------------------------------------------------- shop

TEST_F(EconomyPanelsTest, ShopRowsFollowTheTableAndAMoneyOfferKeepsItsDailyLimit) {
    auto* shop = Open<ShopView>("ui_shop");
    ASSERT_NE(shop, nullptr);
    auto table = TableManager::GetTable<ShopTbl>();
    ASSERT_EQ(shop->Items().size(), table->list.size());
    for (size_t i = 0; i < shop->Items().size(); ++i) {
        EXPECT_EQ(shop->Items()[i]->gameObject()->name(), "ShopItem" + std::to_string(i + 1));
        // TechID is the row's position plus one. The offer picked below is turned back into an
        // index with TechID - 1, which depends on this.
        EXPECT_EQ(shop->Items()[i]->Config->TechID, static_cast<int>(i + 1));
        // The price is paid from the cash balance and reads as yuan.
        const std::string& price = shop->Items()[i]->Price->text;
        EXPECT_NE(price.find("元"), std::string::npos) << price;
        // PerNeedTime holds the price in ten-thousandths of a yuan. std::stod stops at the
        // currency word, so a price of 5000 reads 0.50 and parses to 0.5.
        EXPECT_DOUBLE_EQ(std::stod(price), shop->Items()[i]->Config->PerNeedTime / 10000.0) << price;
    }
    auto offer = std::find_if(table->list.begin(), table->list.end(),
                              [](const ShopConfig& r) { return r.AwardType == 4 && r.WatchCount > 0; });
    ASSERT_NE(offer, table->list.end()) << "the shop sells money after a video";
    ShopItem* row = shop->Items()[static_cast<size_t>(offer->TechID - 1)];
    Player().Money = offer->PerNeedTime + 100000;

    for (int bought = 0; bought < offer->WatchCount; ++bought) {
        world.RunSeconds(3.2f);  // the cool-down between two videos
        // Read again on each round, because a purchase both takes the price and adds the award:
        // with a price of 3000 and an award of 5000 the balance would rise by 2000.
        int64_t money = Player().Money;
        ASSERT_TRUE(world.Click("ui_shop/Window/Scroll/ContentTrans/" + row->gameObject()->name() +
                                "/AdBuyButton"));
        WatchVideo();
        ASSERT_EQ(CurrentPanel(), "ui_getitem") << "purchase " << bought;
        ClaimPopup("ui_getitem/Window/GetBtn");
        EXPECT_EQ(Player().Money, money - offer->PerNeedTime + static_cast<int>(offer->AwardCount));
        // The panel is closed and opened again between purchases while row is kept, so the test
        // relies on the shop reusing its row objects.
        ui()->ReturnHome();
        ui()->ShowUI("ui_shop");
        world.Step();
    }
    EXPECT_EQ(row->studyCount->text, LocalizationManager::Instance()->GetStringFormat(
                                         "shop_left", {0, offer->WatchCount}));
    // The number of video requests is compared around a direct call to GetReward. If it stays the
    // same, the limit stopped the purchase before a video was asked for.
    int videos = host->CallCount("playVideoAd");
    row->GetReward();
    world.Step();
    EXPECT_EQ(host->CallCount("playVideoAd"), videos) << "today's purchases are used up";

    Player().ShopData.newDay();  // the daily refresh's step for the shop
    // The counter was reset behind the panel's back, so the row is redrawn by hand. The text goes
    // from 0 left to the full WatchCount.
    row->BindValue();
    EXPECT_EQ(row->studyCount->text, LocalizationManager::Instance()->GetStringFormat(
                                         "shop_left", {offer->WatchCount, offer->WatchCount}));
}

TEST_F(EconomyPanelsTest, ShopChargesOnTheClaimOnlyAndRefusesOneUnitShort) {
    auto table = TableManager::GetTable<ShopTbl>();
    // A reference, so the edits below change the table itself. They have to come before the panel
    // opens.
    ShopConfig& energy = table->list[0];
    energy.AwardType = 2;
    energy.AwardCount = 2.9f;
    energy.PerNeedTime = 500;
    // With this at 0 GetReward leads straight to the item popup, so no video is watched in this
    // test.
    energy.LookAdvertising = 0;
    auto* shop = Open<ShopView>("ui_shop");
    ASSERT_NE(shop, nullptr);
    ShopItem* row = shop->Items()[0];

    // The limit is checked from both sides: 499 against a price of 500 gives the tip and leaves
    // the shop on top, while 500 opens the popup.
    Player().Money = 499;
    row->GetReward();
    world.Step();
    EXPECT_EQ(Tip(), Text("shop_fail"));
    EXPECT_EQ(CurrentPanel(), "ui_shop");

    Player().Money = 500;
    int before = Player().Energy;
    row->GetReward();
    world.Step();
    ASSERT_EQ(CurrentPanel(), "ui_getitem") << "a price equal to the money is accepted";
    PastFeedAdDelay();
    ASSERT_TRUE(world.Click("ui_getitem/Window/CloseBtn"));
    EXPECT_EQ(Player().Money, 500) << "closing the popup charges nothing";
    EXPECT_EQ(Player().Energy, before);

    // The abandoned popup must not use up the purchase. The same row is bought again, and this
    // time the claim takes 500 from 500 and leaves 0.
    ui()->ShowUI("ui_shop");
    world.Step();
    row->GetReward();
    world.Step();
    ClaimPopup("ui_getitem/Window/GetBtn");
    EXPECT_EQ(Player().Money, 0);
    EXPECT_EQ(Player().Energy, before + 2) << "2.9 grants 2";
}

// ---------------------------------------------------------------- level ladders

TEST_F(EconomyPanelsTest, MergeLevelRowsUnlockAtTheirLevelAndPayOnce) {
    auto* view = Open<YxjlView>("ui_hcjl");
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->Items.empty());
    // Strictly falling levels mean that back() is the easiest row and index 0 the hardest. The
    // later ladder tests pick their rows by this order.
    for (size_t i = 1; i < view->Items.size(); ++i)
        EXPECT_GT(view->Items[i - 1]->config().Level, view->Items[i]->config().Level) << "highest first";
    YxjlItem* row = view->Items.back();  // the lowest level
    int level = row->config().Level;

    Player().Level = level - 1;
    world.Step();
    EXPECT_TRUE(Shown(row->UnLock));
    EXPECT_FALSE(Shown(row->RewardBtn));
    // The reward button is hidden here, but the handler is called directly, so the level check has
    // to be in the handler as well as in the look of the row.
    row->OnClickGetAward();
    EXPECT_EQ(Tip(), Text("levelupreward_cannotreward"));

    // The panel stays open while the level changes; one step is enough for the row to swap its
    // lock for the button.
    Player().Level = level;
    world.Step();
    EXPECT_TRUE(Shown(row->RewardBtn));
    EXPECT_FALSE(Shown(row->UnLock));
    int64_t money = Player().Money;
    row->OnClickGetAward();
    ASSERT_EQ(CurrentPanel(), "ui_getmoney");
    EXPECT_TRUE(Player().LevelUpRewardData.RewardRecords_hc.empty()) << "recorded with the claim";
    ui()->CloseUI();  // the popup closed without claiming
    world.Step();
    EXPECT_TRUE(Player().LevelUpRewardData.RewardRecords_hc.empty());
    EXPECT_EQ(Player().Money, money);

    // The closed popup left no record, so the same row can be claimed again. The record is written
    // only when this popup pays.
    row->OnClickGetAward();
    ClaimMoney();
    EXPECT_GT(Player().Money, money);
    EXPECT_EQ(Player().LevelUpRewardData.RewardRecords_hc, std::vector<int>{level});
    ui()->ReturnHome();
    ui()->ShowUI("ui_hcjl");
    world.Step();
    row->OnClickGetAward();
    EXPECT_EQ(Tip(), Text("levelupreward_rewarded"));
    EXPECT_TRUE(Shown(row->Finished));
}

TEST_F(EconomyPanelsTest, MergeLevelEnergyAndBoxRewardsReachThePlayer) {
    auto table = TableManager::GetTable<LevelUpRewardTbl>();
    // The second number of a row is its level and the last one the amount: level 3 gives 25 energy
    // and level 2 gives 2 boxes. Player level 3 opens both.
    table->list = {{1, 3, "energy", "hero_3", 3, 25}, {2, 2, "boxes", "hero_2", 5, 2}};
    Player().Level = 3;
    auto* view = Open<YxjlView>("ui_hcjl");
    ASSERT_NE(view, nullptr);
    ASSERT_GE(view->Items.size(), 2u);
    int energy = Player().Energy;
    view->Items[0]->OnClickGetAward();  // level 3: energy
    EXPECT_EQ(Player().Energy, energy + 25) << "the energy comes with the claim";
    EXPECT_EQ(CurrentPanel(), "ui_getitem");
    ui()->CloseUI();

    // Energy and boxes differ from money: they are granted and recorded in the click itself, and
    // the popup only shows them. The records therefore hold 3 and then 2, in the order of the
    // clicks.
    int boxes = Boxes();
    view->Items[1]->OnClickGetAward();  // level 2: boxes
    ASSERT_EQ(CurrentPanel(), "ui_getBox");
    ASSERT_TRUE(world.Click("ui_getBox/Window/CloseBtn"));
    world.Step();
    EXPECT_EQ(Boxes(), boxes + 2) << "recorded at once, so closing still gives the boxes";
    EXPECT_EQ(Player().LevelUpRewardData.RewardRecords_hc, (std::vector<int>{3, 2}));
}

TEST_F(EconomyPanelsTest, PlayerLevelRewardsPayWithBonusExperienceAndLightTheHub) {
    // This ladder goes by PlayerLevel and records in RewardRecords. The merge ladder goes by Level
    // and keeps its own list, RewardRecords_hc, so a claim on one must not be looked for in the
    // other.
    Player().PlayerLevel = 1;
    world.RunSeconds(0.2f);
    EXPECT_FALSE(Shown(hub->LevelUpRewardRed));
    auto* view = Open<LevelUpRewardView>("ui_levelupreward");
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->Items.empty());
    LevelUpRewardItem* lowest = view->Items.back();
    // A copy of the config, so its level and type stay at hand after the panel is closed. The
    // lowest pointer is also used after reopening, which relies on the row objects being kept.
    const LevelUpConfig row = lowest->config();
    ASSERT_EQ(row.LevelUpRewardType, 1) << "the shipped player-level ladder pays money";
    ui()->ReturnHome();

    Player().PlayerLevel = row.Level;
    world.RunSeconds(0.2f);
    EXPECT_TRUE(Shown(hub->LevelUpRewardRed));
    view = Open<LevelUpRewardView>("ui_levelupreward");
    EXPECT_EQ(view->Level1->text, std::to_string(row.Level));
    int exp = Player().Exp;
    ASSERT_TRUE(world.Click("ui_levelupreward/Window/Scroll/Content/" +
                            lowest->gameObject()->name() + "/RewardBtn"));
    world.Step();
    ASSERT_EQ(CurrentPanel(), "ui_getmoney");
    ClaimMoney();
    EXPECT_EQ(Player().LevelUpRewardData.RewardRecords, std::vector<int>{row.Level});
    // The bonus may carry the player over a level and leave Exp lower than before, so a higher
    // level counts as proof too.
    EXPECT_TRUE(Player().Exp > exp || Player().PlayerLevel > row.Level) << "bonus experience";
    ui()->ReturnHome();
    world.RunSeconds(0.2f);
    EXPECT_FALSE(Shown(hub->LevelUpRewardRed));
}

TEST(YxjlBar, UnevenScale) {
    struct Case {
        int level;
        float value;
    };
    // The steps are uneven: from level 5 to 10 the bar gains 0.05, from 10 to 20 it gains 0.3.
    // Level 52 gives about 1.7, so the result is not held to 1.
    for (Case c : {Case{5, 0.05f}, Case{10, 0.1f}, Case{20, 0.4f}, Case{40, 0.7005f}, Case{52, 1.7f}})
        EXPECT_NEAR(YxjlView::BarValue(c.level), c.value, 1e-3f) << c.level;
}

// ---------------------------------------------------------------- dividend tree and ingot box

TEST_F(EconomyPanelsTest, FeedingTheTreeLevelsItThroughFullBarsAndStopsBelowTheCap) {
    auto table = TableManager::GetTable<PigLevelTbl>();
    // The first three numbers are level, bar length and feed price. A feed adds its price as
    // experience: at level 1, 30 coins fill the bar of 20, raise the tree to level 2 and carry 10
    // over, leaving 70 of 100 coins.
    table->list = {{1, 20, 30, "", 0}, {2, 50, 30, "", 0}, {3, 40, 4, "", 0},
                   {4, 40, 4, "", 0},  {5, 40, 10, "", 0}, {6, 40, 10, "", 0}};
    Player().PigLevel = 1;
    Player().PigExp = 0;
    Player().FhCoin = 100;
    auto* pig = Open<PigView>("ui_pig");
    ASSERT_NE(pig, nullptr);
    EXPECT_EQ(pig->iconName(), "ui_bg_fh_1");
    ASSERT_TRUE(world.Click("ui_pig/Window/FeedBtn"));
    EXPECT_EQ(Player().PigLevel, 2);
    EXPECT_EQ(Player().PigExp, 10);
    EXPECT_EQ(Player().FhCoin, 70);
    EXPECT_EQ(pig->Lv->text, "lv.2");

    // Level 2 asks 30 coins for a feed, so 3 are refused with a tip and stay with the player.
    Player().FhCoin = 3;
    ASSERT_TRUE(world.Click("ui_pig/Window/FeedBtn"));
    EXPECT_EQ(Tip(), Text("adCion_NotEnough"));
    EXPECT_EQ(Player().FhCoin, 3);

    // At the cap (level 5 of a six-row table) a feed that would fill the bar takes half.
    Player().PigLevel = 5;
    Player().PigExp = 30;
    Player().FhCoin = 100;
    // The level was set directly, so the panel is redrawn by hand before its icon is read.
    pig->BindValue();
    EXPECT_EQ(pig->iconName(), "ui_bg_fh_3");
    ASSERT_TRUE(world.Click("ui_pig/Window/FeedBtn"));
    EXPECT_EQ(Tip(), Text("pig_up3"));
    EXPECT_EQ(Player().FhCoin, 95);
    EXPECT_EQ(Player().PigLevel, 5);
    EXPECT_EQ(Player().PigExp, 30);
    // From 20 the same feed reaches 30, short of 40, so it is counted as usual.
    Player().PigExp = 20;
    ASSERT_TRUE(world.Click("ui_pig/Window/FeedBtn"));
    EXPECT_EQ(Player().PigExp, 30) << "below the full bar a feed still counts";
    EXPECT_EQ(Player().PigLevel, 5);
}

TEST_F(EconomyPanelsTest, IngotBoxShowsTheCashValueCutTowardZeroAndLeadsToTheWithdrawal) {
    Player().Yuanbao = 12345;
    auto* box = Open<savemoneyboxView>("ui_savemoneybox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->ybNum->text, "12345");
    // Ten thousand ingots are worth one unit of the shown cash: 12345 is 1.2345, and two decimals
    // of it are shown.
    EXPECT_EQ(box->qianNum->text, LocalizationManager::Instance()->GetStringFormat("money_rule1", {"1.23"}));
    PastFeedAdDelay();
    box->clickGoBtnAction();
    world.Step();
    EXPECT_EQ(CurrentPanel(), "ui_withdraw");
}

// ---------------------------------------------------------------- dividend pool

class DividendPoolTest : public EconomyPanelsTest {
protected:
    // The pool opens on 1 March, so 3 March is day 3. The fourth number of a calendar row is how
    // many robots join that day, here 0, 3 and 2, and the second is the income shown. Eight robots
    // leave some over after day 3.
    void SetUp() override {
        EconomyPanelsTest::SetUp();
        sdk()->BonusOpenTime = "2026-03-01";
        auto robots = TableManager::GetTable<RobotTbl>();
        robots->list.clear();
        for (int i = 1; i <= 8; ++i) robots->list.push_back({i, "robot" + std::to_string(i), ""});
        TableManager::GetTable<BonusTbl>()->list = {{1, 0.5f, 0, 0, 10, 10},
                                                    {2, 0.6f, 0, 3, 20, 30},
                                                    {3, 0.7f, 0, 2, 30, 60}};
    }
    PublicData StartOn(engine::DateTime local, PublicData device = {}) {
        world.clock().SetLocal(local);
        // The clock is set first because Init works out from it which days are due. The assignment
        // passes device_ itself, which the task goes on changing as the world runs, so it has to
        // be a member. The returned copy lets one run be compared with another or fed into it.
        RobotTask::Instance()->Init(Player(), device_ = std::move(device));
        return device_;
    }
    PublicData device_;
};

TEST_F(DividendPoolTest, AFirstStartOnDayThreeCatchesUpAndWaitsForNoon) {
    StartOn(engine::DateTime::FromParts(2026, 3, 3, 10, 0, 0));
    // At ten in the morning only the two earlier days are closed, and TimerMap lists them in
    // order. The income is therefore 0.6 from day 2 and not yet 0.7.
    EXPECT_EQ(device_.TimerMap, (std::vector<std::string>{"2026-03-01", "2026-03-02"}));
    EXPECT_EQ(device_.RobotKeyList.size(), 8u) << "day 1 only makes the robots";
    EXPECT_TRUE(device_.BonusRobotKeyList.empty()) << "day 2's robots joined at once";
    EXPECT_EQ(device_.BonusData.BonusBuildingNum, 3);
    EXPECT_EQ(device_.BonusData.BonusPlayerInfos.size(), 3u);
    EXPECT_FLOAT_EQ(device_.BonusData.OneBuildingYesterdayIncome, 0.6f);
    // A robot that has joined the pool is recognised by Level 40 in the full robot list.
    int joined = static_cast<int>(std::count_if(device_.RobotKeyList.begin(), device_.RobotKeyList.end(),
                                                [](const RobotData& r) { return r.Level == 40; }));
    EXPECT_EQ(joined, 3);
    EXPECT_GE(device_.BonusRandomSeed, 2023) << "every draw attempt moves the seed";

    // Noon: day 3's robots are scheduled a minute apart and join at their minute.
    world.clock().SetLocal(engine::DateTime::FromParts(2026, 3, 3, 12, 0, 0));
    world.RunSeconds(2 * 3600.f);  // the wait counts real seconds of the run
    EXPECT_EQ(device_.TimerMap.back(), "2026-03-03");
    EXPECT_FLOAT_EQ(device_.BonusData.OneBuildingYesterdayIncome, 0.7f);
}

// Nothing pays the pool's figure to the player, so the tree and the handbook
// show it as a figure for reference and promise no payment.
TEST_F(DividendPoolTest, TheTreeAndTheHandbookShowThePoolWithoutPromisingAPayment) {
    StartOn(engine::DateTime::FromParts(2026, 3, 3, 10, 0, 0));
    int64_t money = Player().Money;
    auto* pig = Open<PigView>("ui_pig");
    ASSERT_NE(pig, nullptr);
    EXPECT_NE(pig->DescGetMoney->text.find("不发放"), std::string::npos) << pig->DescGetMoney->text;
    ui()->ReturnHome();
    ASSERT_TRUE(world.Click("HandBookBtn"));
    auto* book = Current<HandBookView>();
    ASSERT_NE(book, nullptr);
    EXPECT_NE(book->Title->text.find("仅供参考"), std::string::npos) << book->Title->text;
    EXPECT_EQ(book->Title->text.find("昨日每个英雄分红"), std::string::npos);
    // Several seconds pass before the balance is compared, so that a delayed payment would show as
    // well.
    world.RunSeconds(5.f);
    EXPECT_EQ(Player().Money, money) << "showing the pool pays nothing";
}

TEST_F(DividendPoolTest, TheSameSeedDrawsTheSameRobotsAndADoneDayRunsNothing) {
    // Collects the ids of the joined robots in list order, so comparing two results checks both
    // who was drawn and their order.
    auto joinedIds = [](const PublicData& d) {
        std::vector<std::string> ids;
        for (const RobotData& r : d.RobotKeyList)
            if (r.Level == 40) ids.push_back(r.Id);
        return ids;
    };
    PublicData first = StartOn(engine::DateTime::FromParts(2026, 3, 3, 13, 0, 0));
    // Both runs begin with an empty record and so with the same seed. One in the afternoon is past
    // noon, so all three days close at the start and 0 + 3 + 2 = 5 robots join.
    PublicData again = StartOn(engine::DateTime::FromParts(2026, 3, 3, 13, 0, 0));
    EXPECT_EQ(joinedIds(first), joinedIds(again));
    EXPECT_EQ(joinedIds(first).size(), 5u);
    EXPECT_LE(first.BonusData.BonusPlayerInfos.size(), 5u);

    // The first result is passed back in as the saved record. Its three days are already in
    // TimerMap, so a start later that day must add neither a day nor a robot.
    PublicData later = StartOn(engine::DateTime::FromParts(2026, 3, 3, 18, 0, 0), first);
    EXPECT_EQ(later.TimerMap, first.TimerMap);
    EXPECT_EQ(later.BonusData.BonusBuildingNum, first.BonusData.BonusBuildingNum);
}

TEST_F(DividendPoolTest, DaysPastTheCalendarKeepTheLastRowsFigures) {
    // Ten days are closed though the calendar has three rows. Those rows bring in five robots; the
    // later days go on with the last row until all eight have joined, and the count stops there.
    StartOn(engine::DateTime::FromParts(2026, 3, 10, 13, 0, 0));
    EXPECT_EQ(device_.TimerMap.size(), 10u);
    EXPECT_FLOAT_EQ(device_.BonusData.OneBuildingYesterdayIncome, 0.7f);
    EXPECT_EQ(device_.BonusData.BonusBuildingNum, 8) << "every robot joined, none twice";
}

// ---------------------------------------------------------------- orchard

TEST(OrchardDate, NoLeadingZeros) {
    // The orchard saves the last watering day as text in this form, so the format is part of the
    // saved data and not only of the display.
    EXPECT_EQ(OrchardDate(engine::DateTime::FromParts(2021, 3, 5)), "2021/3/5");
    EXPECT_EQ(OrchardDate(engine::DateTime::FromParts(2021, 12, 25)), "2021/12/25");
}

TEST_F(EconomyPanelsTest, OrchardWatersOnceADayAndRipensAfterItsCount) {
    // Tree 7 takes 50 water each time and ripens after 2 waterings. The 120 set below therefore
    // goes to 70 and then to 20.
    TableManager::GetTable<GuoYuanTbl>()->list = {{7, 3000, 50, 2}};
    engine::PlayerPrefs::SetInt("Energy", 120);
    // A fresh orchard panel: the first one was made with the shipped trees.
    engine::GameObject::Destroy(BonusView::Instance->gameObject());
    // The destroyed panel is gone only after a step, and Instance has to be null before the new
    // panel is built.
    world.Step();
    ASSERT_EQ(BonusView::Instance, nullptr);
    {
        engine::BuildScope scope;
        game::UIBase* panel = game::BuildBonusView(ui()->gameObject(), "ui_orchard_test");
        (void)panel;
    }
    world.Step();
    auto* view = BonusView::Instance;
    ASSERT_NE(view, nullptr);
    // The panel was built directly and not opened through ShowUI, so its entry step is called by
    // hand.
    view->OnEnter({});
    world.Step();
    // The tree's id from the table is part of the object name and also of the saved keys,
    // LastJsTime7 and hasTX7.
    auto* tree = view->ItemContent->transform().Find("GuoyuanItem7")->GetComponent<GuoyuanItem>();
    ASSERT_NE(tree, nullptr);
    world.Step();
    tree->JsOnClick();
    world.Step();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Energy"), 70);
    EXPECT_TRUE(Shown(tree->zhihui));
    tree->JsOnClick();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Energy"), 70) << "once a day";
    EXPECT_EQ(engine::PlayerPrefs::GetString("LastJsTime7"), OrchardDate(engine::Clock::Now()));
    // The clock set back a day waters nothing more.
    world.clock().Advance(-24 * 3600);
    world.Step();
    EXPECT_TRUE(Shown(tree->zhihui));
    tree->JsOnClick();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Energy"), 70) << "the clock set back";
    // This first advance only undoes the step back; the next one reaches the following day, when
    // the tree can be watered again.
    world.clock().Advance(24 * 3600);

    world.clock().Advance(24 * 3600);
    world.Step();
    EXPECT_FALSE(Shown(tree->zhihui));
    tree->JsOnClick();
    world.Step();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Energy"), 20);
    // This is the second of two waterings, so progress reads 100% and the button for the ripe tree
    // appears. Using it saves hasTX7 and replaces the button with the finished mark.
    EXPECT_TRUE(Shown(tree->txBtn));
    EXPECT_EQ(tree->progressShow->text, "100%");
    tree->TxOnClick();
    world.Step();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("hasTX7"), 1);
    EXPECT_TRUE(Shown(tree->wancheng));
    EXPECT_FALSE(Shown(tree->txBtn));
}

TEST_F(EconomyPanelsTest, VideosFillTheFirstEmptyBubbleAndBubblesSurviveARestart) {
    ASSERT_NE(BonusView::Instance, nullptr) << "the hub opened the orchard at entry";
    auto* view = BonusView::Instance;
    // All the bubbles are emptied and only the first gets 300. CanPut gives the index of the first
    // empty one, so it returns 1 now and 2 once the video has filled the next.
    for (AddEnergy* bubble : view->_energyList) bubble->energy = 0;
    view->_energyList[0]->energy = 300;
    view->SaveBubbles();
    EXPECT_EQ(view->CanPut(), 1);

    ui()->ShowUI("ui_getFreeEnergy");
    world.Step();
    PastFeedAdDelay();
    ASSERT_TRUE(world.Click("ui_getFreeEnergy/Window/SureBtn"));
    WatchVideo();
    // Only the range of the gift is fixed, from 100 to 999. The amount is kept to show at the end
    // that emptying bubble 0 left bubble 1 alone.
    int filled = engine::PlayerPrefs::GetInt("energyitem1");
    EXPECT_GE(filled, 100);
    EXPECT_LT(filled, 1000);
    EXPECT_EQ(view->CanPut(), 2);

    int water = engine::PlayerPrefs::GetInt("Energy");
    view->_energyList[5]->Add();  // an empty bubble
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Energy"), water);
    // Collecting moves the 300 into the water and saves the bubble as 0 at once.
    view->_energyList[0]->Add();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Energy"), water + 300);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("energyitem0"), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("energyitem1"), filled) << "kept for the next start";
}

}  // namespace
