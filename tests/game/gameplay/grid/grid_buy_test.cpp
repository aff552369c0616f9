// Buying heroes with the buy button, as a player's tap would.
#include <algorithm>

#include "game/ui/tips_view.h"
#include "tests/game/gameplay/grid/grid_fixture.h"

using namespace gridtest;

namespace {

// The main scene is already running when a test body begins, so table rows and player fields
// changed there act on a live grid. Anything the grid worked out during its start has to be
// refreshed by the test itself.
class GridBuyTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        StartMainScene();
    }
    // Searches the whole log of played clips for an exact name, so a clip counts whenever it was
    // played, whatever caused it.
    bool Played(const std::string& clip) const {
        return std::count(sounds->played.begin(), sounds->played.end(), clip) > 0;
    }
};

}  // namespace

TEST_F(GridBuyTest, WithoutEnergyTheAdChanceAndSoundStillComeThenTheFreeEnergyPanel) {
    // At 100 the ad is certain, so the single call expected below does not hang on a roll.
    HeroRow(Player().Level).BuyFSAdRate = 100;
    Player().Energy = 0;
    world.Click("BuyBtn");
    EXPECT_EQ(host->CallCount("playFullScreen"), 1);
    EXPECT_TRUE(Played("sunflower"));
    EXPECT_EQ(CurrentPanel(), "ui_getFreeEnergy");
    EXPECT_EQ(Player().Energy, 0);
    for (int i = 0; i < kCells; ++i) EXPECT_EQ(Cell(i).CurrentType, ItemType::Cell);
}

TEST_F(GridBuyTest, AFullGridSaysSoInAPassingTipAndSpendsNothing) {
    FillAll(1);
    Player().Energy = 5;
    // The ad is made certain here too: its absence below then shows that the full grid stopped the
    // buy, not that the roll missed.
    HeroRow(Player().Level).BuyFSAdRate = 100;
    world.Click("BuyBtn");
    world.Step();
    EXPECT_EQ(CurrentPanel(), "") << "no panel to close";
    EXPECT_EQ(game::TipsView::Instance()->TipsText->text, Text("tipsView_full"));
    EXPECT_NE(Text("tipsView_full"), "tipsView_full") << "the key is in the string table";
    EXPECT_EQ(Player().Energy, 5);
    EXPECT_FALSE(Played("sunflower")) << "nothing was bought";
    EXPECT_TRUE(Played("fail"));
    EXPECT_EQ(host->CallCount("playFullScreen"), 0) << "no ad for a buy that did not happen";
}

TEST_F(GridBuyTest, ABuyPlacesTheRolledLevelInTheLowestFreeCellAndSaves) {
    HeroRow(Player().Level).BuyLevelMin = 2;
    HeroRow(Player().Level).BuyLevelMax = 4;
    // The scene started with the old range, so the level on offer has to be rolled again from 2 to
    // 4 before it is read.
    grid->RefreshBuyItemInfo();
    PutHero(0, 1);
    // With heroes in 0 and 2 the lowest free cell is the gap at 1. A buy that went behind the last
    // hero would land in 3, which is checked to be still free.
    PutHero(2, 1);
    Player().Energy = 3;
    // Read before the tap, because the buy rolls the next level and the cell must hold the one
    // that was on offer.
    int level = grid->CurrentBuyLevel();
    ASSERT_GE(level, 2);
    ASSERT_LE(level, 4);
    EXPECT_NE(engine::GameObject::Find("BuyItemLabel")
                  ->GetComponent<engine::Text>()
                  ->text.find(std::to_string(level)),
              std::string::npos);

    world.Click("BuyBtn");
    EXPECT_EQ(Cell(1).CurrentType, ItemType::Item);
    EXPECT_EQ(Cell(1).Level, level);
    EXPECT_EQ(Cell(3).CurrentType, ItemType::Cell);
    EXPECT_EQ(Player().Energy, 2);
    EXPECT_EQ(CurrentPanel(), "");

    // No write-back is called first, so the buy itself has to bring the record up to date.
    game::PlayerData saved = Saved();
    EXPECT_EQ(saved.Energy, 2);
    EXPECT_EQ(saved.ItemDatas.size(), static_cast<size_t>(kCells));
    EXPECT_EQ(SavedCell(saved, 1).ItemType, ItemType::Item);
    EXPECT_EQ(SavedCell(saved, 1).Level, level);
    EXPECT_EQ(SavedCell(saved, 0).Level, 1);

    // The next buy rolls again inside the row's range.
    EXPECT_GE(grid->CurrentBuyLevel(), 2);
    EXPECT_LE(grid->CurrentBuyLevel(), 4);
}

TEST_F(GridBuyTest, TheBuyHintShowsAfterIdleSecondsAndGoesWithTheTap) {
    Player().Level = 1;
    int idle = game::Config::Get<int>("GuideStopSeconds");
    engine::GameObject* hand =
        engine::GameObject::Find("PackageGrid")->transform().Find("BuyGuide");
    ASSERT_NE(hand, nullptr);
    // The run stops half a second short of the idle time and the next one ends half a second past
    // it, so frame rounding cannot decide either check.
    world.RunSeconds(static_cast<float>(idle) - 0.5f);
    EXPECT_FALSE(hand->activeSelf());
    world.RunSeconds(1.0f);
    EXPECT_TRUE(hand->activeSelf());
    world.Click("BuyBtn");
    EXPECT_FALSE(hand->activeSelf());
}
