// The new player's guide on the main scene: two buys on its own button, the
// merge on its own cells that gives the real grid a level-2 hero, and the
// withdrawal button that ends it.
#include <gtest/gtest.h>

#include "game/gameplay/battle/hero.h"
#include "game/gameplay/grid/package_grid.h"
#include "game/guide/guide_manager.h"
#include "tests/game/hub/hub_fixture.h"

using namespace game;

namespace {

class GuideTest : public hubtest::HubFixture {
protected:
    void SetUp() override {
        startInGuide = true;
        HubFixture::SetUp();
        guide = GuideManager::Instance();
        ASSERT_NE(guide, nullptr);
        world.Step(2);
    }
    void BuyTwice() {
        ASSERT_TRUE(world.Click("GuideBuyBtn"));
        world.Step(2);
        ASSERT_TRUE(world.Click("GuideBuyBtn"));
        world.Step(2);
    }
    const PackageItem* RealCell(int i) const { return guide->Grid->Cells[static_cast<size_t>(i)]; }

    GuideManager* guide = nullptr;
};

TEST_F(GuideTest, BuysMergesAndEndsOnTheWithdrawalButton) {
    EXPECT_EQ(guide->Step(), 1);
    EXPECT_TRUE(Shown(guide->Guide));
    EXPECT_EQ(CurrentPanel(), "") << "the entry panels wait for the guide";
    int energy = Player().Energy;

    BuyTwice();
    EXPECT_EQ(guide->Step(), 3);
    EXPECT_TRUE(Shown(guide->MergeItem1));
    EXPECT_TRUE(Shown(guide->MergeItem2));
    EXPECT_EQ(guide->MergeItem2->Level, 1);
    EXPECT_FALSE(Shown(guide->BuyButton));
    EXPECT_EQ(Player().Energy, energy) << "the guide's buys cost nothing";
    EXPECT_EQ(RealCell(0)->CurrentType, ItemType::Cell) << "the real grid is untouched";

    ASSERT_TRUE(world.Drag("MergeItem1", "MergeItem2"));
    // Stored at once; on screen the merge plays as on the grid: the two heroes
    // slide into one, then the level rises and pops, and only then the next step.
    EXPECT_EQ(guide->Step(), 4);
    EXPECT_EQ(Player().Level, 2);
    world.RunSeconds(0.15f);
    EXPECT_TRUE(Shown(guide->MergeItem2));
    EXPECT_TRUE(guide->MergeItem2->Merging());
    EXPECT_FALSE(Shown(guide->DrawButton));
    world.RunSeconds(PackageItem::MergeEffSeconds + 0.05f - 0.15f);
    EXPECT_TRUE(Shown(guide->MergeItem2));
    EXPECT_EQ(guide->MergeItem2->Level, 2);
    EXPECT_GT(guide->MergeItem2->LevelObj->transform().localScale.x, 1.05f) << "the level pops";
    EXPECT_FALSE(Shown(guide->DrawButton));
    world.RunSeconds(PackageItem::MergePopSeconds);
    EXPECT_EQ(RealCell(1)->CurrentType, ItemType::Item);
    EXPECT_EQ(RealCell(1)->Level, 2);
    ASSERT_NE(game::BattleManager::Instance()->BigHero, nullptr);
    EXPECT_EQ(game::BattleManager::Instance()->BigHero->Level(), 2);
    EXPECT_EQ(guide->Step(), 4);
    EXPECT_FALSE(Shown(guide->MergeItem2));
    EXPECT_TRUE(Shown(guide->DrawButton));
    EXPECT_FALSE(Shown(guide->MergeItem1));

    ASSERT_TRUE(world.Click("DrawButton"));
    world.Step(2);
    EXPECT_EQ(CurrentPanel(), "ui_withdraw");
    EXPECT_FALSE(Player().InGuide);
    EXPECT_FALSE(Shown(guide->Guide));
    EXPECT_EQ(guide->Step(), -1);

    // With the withdrawal panel closed, the entry's own panels come.
    ui()->CloseUI();
    world.RunSeconds(0.5f);
    EXPECT_EQ(CurrentPanel(), "ui_bonus");
}

TEST_F(GuideTest, OnlyTheFirstCellDraggedOntoTheSecondMerges) {
    // Before step 3 a drag does nothing, and neither does the guide's buy at step 3.
    ASSERT_TRUE(world.Click("GuideBuyBtn"));
    world.Step(2);
    ASSERT_TRUE(world.Drag("MergeItem1", "GuideBuyBtn"));
    EXPECT_EQ(guide->Step(), 2);
    ASSERT_TRUE(world.Click("GuideBuyBtn"));
    world.Step(2);
    guide->OnClickBuy();
    EXPECT_EQ(guide->Step(), 3);

    // A drop beside the second cell puts the hero back.
    ASSERT_TRUE(world.Drag("MergeItem1", "Dialog"));
    world.Step();
    EXPECT_EQ(guide->Step(), 3);
    EXPECT_EQ(guide->MergeItem1->CurrentType, ItemType::Item);
    EXPECT_EQ(guide->MergeItem1->Level, 1);
    EXPECT_FALSE(Shown(guide->DragItem));

    // A drag that starts on the second cell moves nothing.
    ASSERT_TRUE(world.Drag("MergeItem2", "MergeItem1"));
    world.RunSeconds(0.5f);
    EXPECT_EQ(guide->Step(), 3);
    EXPECT_EQ(guide->MergeItem1->Level, 1);
    EXPECT_EQ(guide->MergeItem2->Level, 1);
    EXPECT_EQ(RealCell(1)->CurrentType, ItemType::Cell);
}

TEST_F(GuideTest, TheMergedHeroNeverOverwritesWhatLiesOnTheRealGrid) {
    BuyTwice();
    // A bag (money of its own) dropped into cell 1 while the guide waited.
    guide->Grid->Cells[1]->Init(ItemType::Bag, 0, 0);
    ASSERT_TRUE(world.Drag("MergeItem1", "MergeItem2"));
    world.RunSeconds(0.5f);
    EXPECT_EQ(RealCell(1)->CurrentType, ItemType::Bag);
    EXPECT_EQ(RealCell(0)->CurrentType, ItemType::Item) << "the first free cell";
    EXPECT_EQ(RealCell(0)->Level, 2);
    EXPECT_EQ(Player().Level, 2);
}

class AuditGuideTest : public GuideTest {
protected:
    void SetUp() override {
        startInAudit = true;
        GuideTest::SetUp();
    }
};

TEST_F(AuditGuideTest, EndsAtTheMerge) {
    BuyTwice();
    ASSERT_TRUE(world.Drag("MergeItem1", "MergeItem2"));
    EXPECT_FALSE(Player().InGuide);
    EXPECT_EQ(guide->Step(), -1);
    world.RunSeconds(0.5f);
    EXPECT_TRUE(Shown(guide->MergeItem2)) << "the merge plays before the overlay leaves";
    EXPECT_EQ(guide->MergeItem2->Level, 2);
    world.RunSeconds(0.25f);
    EXPECT_EQ(RealCell(1)->Level, 2);
    EXPECT_FALSE(Shown(guide->Guide));
}

}  // namespace
