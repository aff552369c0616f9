/*
 * Opens each reward popup through the UI manager, clicks its buttons and checks what the player
 * gains, which ad calls reach the host and which panel follows. A panel's parameters are a
 * positional list, so most tests fix what each position means and what happens when the later ones
 * are left out. The usual path is to show the panel, wait out the feed ad's delay that holds back
 * its buttons, click, let a video finish where one is asked for, then compare the player's balance
 * with the value read before. The recorders hooked into the data layer also check how a change is
 * reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/foundation/config.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/tables/task_tbl.h"
#include "game/gameplay/hub/jump_money.h"
#include "game/gameplay/hub/main_page.h"
#include "game/rewards/ad_reward_view.h"
#include "game/rewards/get_free_energy_view.h"
#include "game/rewards/get_free_gold.h"
#include "game/rewards/get_item_list.h"
#include "game/rewards/get_item_view.h"
#include "game/rewards/reward_view.h"
#include "tests/game/hub/hub_fixture.h"

using namespace game;

namespace {

using Action = std::function<void()>;

class RewardPopupsTest : public hubtest::HubFixture {
protected:
    static std::string Text(const std::string& key) {
        return LocalizationManager::Instance()->GetString(key);
    }
    int VideoCalls() const { return host->CallCount("playVideoAd"); }
    // The placement is the first argument of the latest video request, so this needs at least one
    // request to have been made.
    int LastPlacement() const { return std::get<int>(host->LastArgs("playVideoAd")->at(0)); }

    // The energy and gold changes reported from now on, with whether a video paid
    // for each (the fixture's teardown removes the recorder).
    struct Change {
        int64_t delta;
        bool video;
        // Lets a test compare a whole list at once, which checks the number and order of the
        // reports as well as their contents.
        bool operator==(const Change&) const = default;
    };
    std::vector<Change> energyChanges, goldChanges;
    void RecordChanges() {
        // Each hook holds a reference to a member of the fixture, not to a local, so it stays
        // valid after this function returns and until teardown.
        auto into = [](std::vector<Change>& list) {
            return [&list](int64_t delta, EResourceSource source) {
                list.push_back({delta, DescribeSource(source).video});
            };
        };
        DataHooks::EnergyChanged = into(energyChanges);
        DataHooks::GoldChanged = into(goldChanges);
    }
};

}  // namespace

TEST_F(RewardPopupsTest, NoticeWithTwoParametersFollowsNoVideoAndHasNoCloseAction) {
    SetConfig("RewardViewInteractionAdPro", "1");
    // Read before the popup opens, because the end of this part checks that showing and closing
    // the notice leaves the balance alone.
    int64_t money = Player().Money;
    // Just the kind and the amount: the missing third parameter reads as "no video" and the
    // missing fourth leaves the close action empty.
    ui()->ShowUI("ui_reward", {ERewardType::Money, 250});
    auto* notice = Current<RewardView>();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->FollowsVideo());
    EXPECT_FALSE(static_cast<bool>(notice->callSureBack));
    // Money is held in ten-thousandths of a yuan, so 250 / 10000 shows as 0.025. The hub's "+"
    // text below uses the same conversion.
    EXPECT_EQ(notice->Num->text, "0.025元");
    EXPECT_EQ(notice->Des->text, Text("message_des_money"));
    EXPECT_EQ(notice->ItemIcon->sprite, "ui_icon_hb");
    world.Step();
    EXPECT_EQ(host->CallCount("showInteractionAd"), 1)
        << "a notice not following a video may show one";

    EXPECT_FALSE(notice->SureButton->interactable) << "until the feed ad's delay";
    PastFeedAdDelay();
    ASSERT_TRUE(world.Click("ui_reward/Window/SureButton"));
    EXPECT_EQ(CurrentPanel(), "");
    EXPECT_TRUE(Shown(hub->JumpMoney));
    EXPECT_EQ(hub->JumpMoney->AddValue->text, "+0.025元");
    EXPECT_TRUE(Shown(hub->FlyRed2));
    // Gives the flight to the counter time to play before the balance is compared, so a grant made
    // during that time would be caught as well.
    world.RunSeconds(1.2f);
    EXPECT_EQ(Player().Money, money) << "the notice grants nothing";

    int closed = 0;
    // The third parameter marks the notice as following a video and the fourth is the action run
    // when it closes. The ad count has to stay at the 1 reached above.
    ui()->ShowUI("ui_reward", {ERewardType::Gold, 5, true, Action([&] { ++closed; })});
    world.Step();
    EXPECT_EQ(host->CallCount("showInteractionAd"), 1) << "none after a video";
    PastFeedAdDelay();
    // The first notice was left by its sure button; this one leaves by the close button, which
    // must run the action too.
    ASSERT_TRUE(world.Click("ui_reward/Window/CloseBtn"));
    EXPECT_EQ(closed, 1);
}

TEST_F(RewardPopupsTest, NoticeDescriptionAndPictureByKind) {
    // One row for each kind of notice. A row with a text key expects that key's localized text,
    // its own picture and the plain count "3", unlike money, which is converted to yuan.
    const struct {
        ERewardType type;
        const char* key;
        const char* sprite;
    } cases[] = {
        {ERewardType::Energy, "message_des_energy", "ui_icon_zhd_1"},
        {ERewardType::Gold, "message_des_gold", "ui_icon_jb"},
        {ERewardType::Box, "message_des_box", "ui_icon_bl"},
        {ERewardType::WinPhone_Phone1Chip, "message_des_phoneChip", "ui_icon_dh_xj"},
        {ERewardType::WinPhone_MoneyChip2, "", ""},
    };
    for (const auto& c : cases) {
        ui()->ShowUI("ui_reward", {c.type, 3});
        auto* notice = Current<RewardView>();
        // The test on *c.key looks at the key's first character, which tells whether the row has a
        // text to look up.
        EXPECT_EQ(notice->Des->text, *c.key ? Text(c.key) : "") << static_cast<int>(c.type);
        EXPECT_EQ(notice->ItemIcon->sprite, c.sprite) << static_cast<int>(c.type);
        EXPECT_EQ(notice->Num->text, *c.key ? "3" : "") << static_cast<int>(c.type);
        // Leaves the notice, so that the next row opens its own from the home screen.
        ui()->ReturnHome();
    }
}

TEST_F(RewardPopupsTest, ItemBehindAVideoGrantsOnlyAfterACompletedVideo) {
    int granted = 0;
    // The parameters are the kind, the count, whether a video stands before the claim, and the
    // action that does the granting. The popup credits through that action, so counting its runs
    // counts the grants.
    ui()->ShowUI("ui_getitem", {EGetItemType::Energy, 8, true, Action([&] { ++granted; })});
    auto* popup = Current<GetItemView>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(Shown(popup->GetBtn));
    EXPECT_TRUE(Shown(popup->AdGetBtn));
    EXPECT_EQ(popup->Count->text, "8");
    EXPECT_EQ(popup->Icon->sprite, "ui_icon_hd_7");
    PastFeedAdDelay();

    // Applies to the next video alone: the second one below completes without another outcome
    // being set.
    host->SetNextVideoOutcome(hosts::VideoOutcome::Cancel);
    ASSERT_TRUE(world.Click("ui_getitem/Window/AdGetBtn"));
    WatchVideo();
    EXPECT_EQ(granted, 0);
    // A cancelled video leaves the popup open, and its button can be clicked again straight away.
    EXPECT_EQ(CurrentPanel(), "ui_getitem");

    ASSERT_TRUE(world.Click("ui_getitem/Window/AdGetBtn"));
    EXPECT_EQ(LastPlacement(), static_cast<int>(AdType::ADReward));
    WatchVideo();
    EXPECT_EQ(granted, 1);
    // A completed video replaces the popup with a notice that carries over the kind and the count,
    // and that is marked as following a video, so it will not add an interaction ad on top.
    ASSERT_EQ(CurrentPanel(), "ui_reward");
    auto* notice = Current<RewardView>();
    EXPECT_EQ(notice->Type(), ERewardType::Energy);
    EXPECT_EQ(notice->Amount(), 8);
    EXPECT_TRUE(notice->FollowsVideo());
}

TEST_F(RewardPopupsTest, ItemWithoutAVideoGrantsOnTheClaimAndNothingOnClose) {
    int granted = 0;
    // With the third parameter false the two claim buttons swap: the plain one shows and the video
    // one is hidden.
    ui()->ShowUI("ui_getitem", {EGetItemType::Box, 2, false, Action([&] { ++granted; })});
    auto* popup = Current<GetItemView>();
    EXPECT_TRUE(Shown(popup->GetBtn));
    EXPECT_FALSE(Shown(popup->AdGetBtn));
    PastFeedAdDelay();
    ASSERT_TRUE(world.Click("ui_getitem/Window/CloseBtn"));
    EXPECT_EQ(granted, 0);

    // The close button has dismissed the popup, so the claim is tried on a new opening. The
    // counter carries on from 0, which makes the 1 below belong to this claim.
    ui()->ShowUI("ui_getitem", {EGetItemType::Box, 2, false, Action([&] { ++granted; })});
    PastFeedAdDelay();
    ASSERT_TRUE(world.Click("ui_getitem/Window/GetBtn"));
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(Current<RewardView>()->Type(), ERewardType::Box);
}

TEST_F(RewardPopupsTest, ItemListCreditsMoneyAndEnergyOnAPlainClaim) {
    int64_t money = Player().Money;
    int energy = Player().Energy;
    int back = 0;
    // An item is its kind, its count and its picture. Kind 1 is credited as money and kind 2 as
    // energy, so one claim has to add 100 to the first balance and 5 to the second.
    std::vector<GetItemList::Item> items = {{1, 100, "ui_icon_hb"}, {2, 5, "ui_icon_zhd_1"}};
    // By position: title picture, items, mode (0 claims at once, 1 asks for a video), description,
    // a second text, an empty slot, whether the close button appears, and the action run after the
    // claim.
    UIArgs args = {std::string("ui_text_dj"), items,      0,    std::string("恭喜"),
                   std::string("明天再来"),   std::any(), true, Action([&] { ++back; })};
    ui()->ShowUI(GetItemList::PanelName, args);
    auto* list = Current<GetItemList>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Rows().size(), 2u);
    EXPECT_EQ(list->Rows()[0]->transform().Find("num")->GetComponent<engine::Text>()->text, "x100");
    EXPECT_EQ(list->Rows()[1]->transform().Find("num")->GetComponent<engine::Text>()->text, "x5");
    EXPECT_EQ(list->Desc->text, "恭喜");
    EXPECT_EQ(list->Title->sprite, "ui_text_dj");
    EXPECT_FALSE(Shown(list->CloseBtn));
    PastFeedAdDelay();
    EXPECT_TRUE(Shown(list->CloseBtn)) << "shown after the feed ad when asked";

    ASSERT_TRUE(world.Click(std::string(GetItemList::PanelName) + "/Window/SureButton"));
    EXPECT_EQ(Player().Money, money + 100);
    EXPECT_EQ(Player().Energy, energy + 5);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(CurrentPanel(), "");

    // A new opening replaces the rows; without parameter 6 the close button stays hidden.
    args[1] = std::vector<GetItemList::Item>{{2, 1, "ui_icon_zhd_1"}};
    args[6] = false;
    // The panel object is reused: the pointer taken at the first opening is read again for the new
    // rows.
    ui()->ShowUI(GetItemList::PanelName, args);
    world.Step();
    // Rows are counted both in the list's own record and among the children in the scene, so an
    // old row left behind in either place would show up.
    EXPECT_EQ(list->Rows().size(), 1u);
    EXPECT_EQ(list->transform().Find("Window/Transform")->transform().childCount(), 1);
    PastFeedAdDelay();
    EXPECT_FALSE(Shown(list->CloseBtn));
}

TEST_F(RewardPopupsTest, ItemListInVideoModeGrantsOnlyAfterTheVideo) {
    int64_t money = Player().Money;
    // Mode 1 with seven parameters, so there is no action after the claim. Kind 3 is credited as
    // money here, as kind 1 is in the plain claim.
    UIArgs args = {std::string("ui_text_dx"),
                   std::vector<GetItemList::Item>{{3, 40, "ui_icon_hb"}},
                   1,
                   std::string(),
                   std::string(),
                   std::any(),
                   true};
    ui()->ShowUI(GetItemList::PanelName, args);
    PastFeedAdDelay();
    ASSERT_TRUE(world.Click(std::string(GetItemList::PanelName) + "/Window/SureButton"));
    // The click has just asked for the video; the 40 must not arrive until it has been watched.
    EXPECT_EQ(Player().Money, money);
    WatchVideo();
    EXPECT_EQ(Player().Money, money + 40);
}

TEST_F(RewardPopupsTest, StandardFreeEnergyOfferAddsTheSettingAndOneEnergyByAdStep) {
    // A task counted by videos for energy, so the step shows.
    TaskConfig& task = TableManager::GetTable<TaskTbl>()->list.front();
    // The table's own entry is changed through the reference. With a need of 5, a single video
    // leaves the task in progress at 1 of 5, where the step can be read.
    task.taskType = static_cast<int>(ETaskType::EnergyByAd);
    task.needCount = 5;
    int energy = Player().Energy;
    int free = Config::Get<int>("FreeEnergyCount");
    RecordChanges();
    // Without parameters the popup is the standard offer: the amount comes from the setting and a
    // video is required.
    ui()->ShowUI("ui_getFreeEnergy");
    auto* offer = Current<GetFreeEnergyView>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->Count->text, std::to_string(free));
    EXPECT_EQ(offer->Des->text, Text("getfree_energy"));
    EXPECT_FALSE(offer->SureBtn->interactable);
    PastFeedAdDelay();

    ASSERT_TRUE(world.Click("ui_getFreeEnergy/Window/SureBtn"));
    EXPECT_EQ(LastPlacement(), static_cast<int>(AdType::FreeEnergy));
    EXPECT_EQ(Player().Energy, energy);
    WatchVideo();
    EXPECT_EQ(Player().Energy, energy + free);
    // One report for the full amount, marked as paid for by a video, rather than one report for
    // each point of energy.
    EXPECT_EQ(energyChanges, (std::vector<Change>{{free, true}}));
    EXPECT_EQ(Player().TaskData.GetTask(task.taskId).Count, 1);
    EXPECT_EQ(CurrentPanel(), "");
}

TEST_F(RewardPopupsTest, FreeEnergyWithFourParametersGrantsAtOnceAndRunsItsAction) {
    int energy = Player().Energy;
    int ran = 0;
    RecordChanges();
    // The 7 takes the place of the setting's amount. As no video is requested, the same change is
    // reported with its video mark off.
    ui()->ShowUI("ui_getFreeEnergy", {true, 7, false, Action([&] { ++ran; })});
    PastFeedAdDelay();
    ASSERT_TRUE(world.Click("ui_getFreeEnergy/Window/SureBtn"));
    EXPECT_EQ(VideoCalls(), 0);
    EXPECT_EQ(Player().Energy, energy + 7);
    EXPECT_EQ(energyChanges, (std::vector<Change>{{7, false}}));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(CurrentPanel(), "");
}

TEST_F(RewardPopupsTest, FreeGoldAndVideoRewardGrantAfterTheirVideos) {
    int gold = Player().Gold;
    RecordChanges();
    ui()->ShowUI("ui_getFreeGold");
    PastFeedAdDelay();
    ASSERT_TRUE(world.Click("ui_getFreeGold/Window/SureBtn"));
    EXPECT_EQ(LastPlacement(), static_cast<int>(AdType::FreeGold));
    WatchVideo();
    EXPECT_EQ(Player().Gold, gold + Config::Get<int>("FreeGold"));
    EXPECT_EQ(CurrentPanel(), "");

    int energy = Player().Energy;
    world.RunSeconds(3.5f);  // past the video cool-down
    ui()->ShowUI("ui_adreward", {ERewardType::Energy, 6});
    auto* ad = Current<AdRewardView>();
    EXPECT_EQ(ad->Num->text, "6");
    PastFeedAdDelay();
    ASSERT_TRUE(world.Click("ui_adreward/Window/AdSureButton"));
    EXPECT_EQ(LastPlacement(), static_cast<int>(AdType::ADReward));
    WatchVideo();
    EXPECT_EQ(Player().Energy, energy + 6);
    // Both lists ran through both popups, so a single entry in each also shows that the gold popup
    // reported no energy and the energy popup no gold.
    EXPECT_EQ(goldChanges, (std::vector<Change>{{Config::Get<int>("FreeGold"), true}}));
    EXPECT_EQ(energyChanges, (std::vector<Change>{{6, true}}));
    ASSERT_EQ(CurrentPanel(), "ui_reward");
    EXPECT_TRUE(Current<RewardView>()->FollowsVideo());
}

// Closing a gold notice sends pictures of the gold to the gold counter: they
// leave from the popup's picture, land on the counter's icon one after another,
// and are gone once there.
TEST_F(RewardPopupsTest, ClosingANoticeSendsItsRewardFlyingToItsCounter) {
    ui()->ShowUI("ui_reward", {ERewardType::Gold, 5});
    // Taken while the popup is still open, since the click below closes it.
    glm::vec3 from = world.Find("ui_reward/Window/ItemIcon")->transform().position();
    PastFeedAdDelay();
    ASSERT_TRUE(world.Click("ui_reward/Window/SureButton"));
    // Finds the pictures now in flight. Inactive ones are skipped, so a landed picture drops out
    // whether it is hidden or removed.
    auto flying = [] {
        std::vector<engine::GameObject*> out;
        for (auto& child : MainPage::Instance()->FlyRedContent->children())
            if (child->name() == "CounterFlight" && child->activeSelf()) out.push_back(child.get());
        return out;
    };
    ASSERT_EQ(flying().size(), static_cast<size_t>(MainPage::FlyToCounterPictures));
    EXPECT_LT(glm::distance(flying()[0]->transform().position(), from), 60.f) << "they leave from the popup";
    // Just past one picture's flight time. The pictures set off one after another, so at this
    // moment the first has landed and the others are still on their way.
    world.RunSeconds(MainPage::FlyToCounterSeconds + 0.02f);
    EXPECT_EQ(flying().size(), static_cast<size_t>(MainPage::FlyToCounterPictures - 1)) << "the first has landed";
    EXPECT_GT(hub->GoldIcon->transform().localScale.x, 1.f) << "the counter bumps as they land";
    // Those still in flight must have left the starting point; a picture stuck at the popup would
    // fail here.
    for (engine::GameObject* f : flying()) EXPECT_GT(glm::distance(f->transform().position(), from), 1.f);
    world.RunSeconds(0.5f);
    EXPECT_TRUE(flying().empty());
}
