// Whole paths through the hub as a player takes them: a merge whose packet
// pays at the money counter, and a bag whose cash is claimed through a video.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/number_roll.h"
#include "game/cash/get_money_view.h"
#include "game/gameplay/grid/package_item.h"
#include "game/gameplay/grid/package_item_container.h"
#include "game/gameplay/hub/fly_red.h"
#include "game/gameplay/hub/jump_money.h"
#include "game/rewards/reward_view.h"
#include "tests/game/hub/hub_fixture.h"
#include "game/data/cash_text.h"

using namespace game;

namespace {

// Runs on the whole main scene from the fixture, so one action can be followed from the grid to
// the hub, the popups and the player's record.
class FlowTest : public hubtest::HubFixture {
protected:
    // Returns a reference to the grid's own cell, so a test can set its content directly; index
    // must name an existing cell, because the pointer is dereferenced at once.
    static PackageItem& Cell(int index) {
        return *PackageItemContainer::Instance()->GetItemByIndex(index);
    }
};

}  // namespace

TEST_F(FlowTest, AMergeSendsAPacketThatPaysAtTheMoneyCounter) {
    Player().Level = 10;
    // Equal bounds leave one possible amount, so the test can expect exactly 50 units.
    HeroRow(10).MergeFlyRedPocketMin = 50;
    HeroRow(10).MergeFlyRedPocketMax = 50;
    Cell(0).Init(ItemType::Item, 3, 0);
    Cell(1).Init(ItemType::Item, 3, 0);
    int64_t money = Player().Money;

    world.Drag("PackageGrid/0", "PackageGrid/1");
    ASSERT_EQ(hub->FlyReds().size(), 1u);
    EXPECT_TRUE(hub->FlyReds()[0]->Playing());
    world.Step();
    EXPECT_EQ(Player().Money, money) << "nothing is paid before the packet arrives";

    // A flight takes 0.5 s, so after 0.6 s the packet has landed and its credit is in the record.
    world.RunSeconds(0.6f);
    EXPECT_EQ(Player().Money, money + 50);
    world.RunSeconds(engine::NumberRoll::Seconds);  // the counter rolls there
    EXPECT_EQ(hub->Money->text, game::CashText(money + 50));
    EXPECT_TRUE(Shown(hub->JumpMoney));
    // 10000 units make one yuan, so 50 units read as 0.005.
    EXPECT_EQ(hub->JumpMoney->AddValue->text, "+0.005元");
}

TEST_F(FlowTest, ABagTapOpensTheCashPopupAndAVideoClaimPaysAndShowsTheNotice) {
    Cell(2).Init(ItemType::Bag, 0, 0);
    // The bag was written straight into its cell, so the container is refreshed by hand before the
    // tap.
    PackageItemContainer::Instance()->RefreshPackageDic();
    int64_t money = Player().Money;

    ASSERT_TRUE(world.Click("PackageGrid/2"));
    ASSERT_EQ(CurrentPanel(), "ui_getmoney");
    auto* popup = Current<GetMoneyView>();
    EXPECT_EQ(popup->Type(), EGetMoneyType::Board);
    EXPECT_TRUE(popup->SingleAdLayout()) << "one bag on the grid";
    int amount = popup->OfferedMoney();
    EXPECT_GT(amount, 0);

    ASSERT_TRUE(world.Click("ui_getmoney/Window/AdGetBtn"));
    EXPECT_EQ(host->CallCount("playVideoAd"), 1);
    // Starting the video pays nothing; the credit comes once it has run to its end.
    EXPECT_EQ(Player().Money, money);
    WatchVideo();

    EXPECT_EQ(Player().Money, money + amount);
    EXPECT_EQ(Cell(2).CurrentType, ItemType::Cell) << "the bag is taken";
    ASSERT_EQ(CurrentPanel(), "ui_reward");
    auto* notice = Current<RewardView>();
    EXPECT_EQ(notice->Type(), ERewardType::Money);
    EXPECT_EQ(notice->Amount(), amount);
    EXPECT_TRUE(notice->FollowsVideo());

    PastFeedAdDelay();
    ASSERT_TRUE(world.Click("ui_reward/Window/SureButton"));
    EXPECT_EQ(CurrentPanel(), "");
    EXPECT_TRUE(Shown(hub->JumpMoney));
    EXPECT_EQ(hub->JumpMoney->AddValue->text, "+" + game::CashText(amount));
    world.RunSeconds(1.2f);
    // The 1.2 s let the money effect finish; if it paid too, the total would be money + 2 *
    // amount.
    EXPECT_EQ(Player().Money, money + amount) << "the notice's money effect adds nothing";
}
