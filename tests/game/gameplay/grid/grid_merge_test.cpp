// Merging two equal heroes by dragging one onto the other.
#include "tests/game/gameplay/grid/grid_fixture.h"

using namespace gridtest;

namespace {

// Merges equal heroes by dragging and follows the two stages of a merge: the source cell empties
// at the drop, and the target's level rises only when the effect ends. Rewards depend on whether
// the new level beats the player's highest, so each test sets Player().Level before it drags.
// Tests run the world past MergeEffSeconds before they expect the new level in the cell or in the
// record.
class GridMergeTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        StartMainScene();
    }
    // Lets the merge effect and any flying red packet finish.
    void Settle() { world.RunSeconds(2.0f); }
};

}  // namespace

TEST_F(GridMergeTest, BelowTheHighestLevelTheFlyingPacketPaysAndTheTargetRisesLater) {
    struct Case {
        const char* name;
        const char* freeEnergy;  // "-1" never, "10000" always
        int cashChance;
    };
    // The first case makes both rewards certain. Its checks expect the gift alone, so the energy
    // gift takes precedence over the cash popup.
    const Case cases[] = {
        {"the energy gift", "10000", 100}, {"the cash popup", "-1", 100}, {"neither", "-1", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseAllPanels();
        // Openings pile up across the cases, so they are cleared for the checks on empty lists to
        // speak of the current case only.
        for (auto* name : {"ui_reward", "ui_getmoney"}) Panel(name).openings.clear();
        // Two heroes of level 3 make a 4, far below 10, so the merge can't set a new highest
        // level.
        Player().Level = 10;
        SetConfig("FreeEnergy", c.freeEnergy);
        auto& row = HeroRow(10);
        row.MergeRedPocketPro = c.cashChance;
        row.MergeRedPocketMin = 400;
        row.MergeRedPocketMax = 500;
        // The packet's range of 30 to 40 lies well apart from the popup's 400 to 500, so the money
        // gained shows that the popup paid nothing by itself.
        row.MergeFlyRedPocketMin = 30;
        row.MergeFlyRedPocketMax = 40;
        PutHero(0, 3);
        PutHero(6, 3);
        int64_t money = Player().Money;
        int energy = Player().Energy;
        int mergeExp = game::Config::Get<int>("LevelUpExp_3");
        int exp = Player().Exp;

        DragCell(0, 6);
        EXPECT_EQ(Cell(0).CurrentType, ItemType::Cell);
        EXPECT_EQ(Cell(6).Level, 3) << "the level rises with the effect";
        // The extra 0.05 s carries the clock just past the end of the effect.
        world.RunSeconds(game::PackageItem::MergeEffSeconds + 0.05f);
        EXPECT_EQ(Cell(6).Level, 4);
        EXPECT_EQ(SavedCell(Saved(), 6).Level, 4) << "saved as soon as it rose";
        Settle();

        EXPECT_EQ(Player().Level, 10);
        EXPECT_GE(Player().Money - money, 30);
        EXPECT_LE(Player().Money - money, 40);
        // Experience may fall when the player level goes up, so a player level above 1 is accepted
        // too, as is a setting that grants none.
        EXPECT_TRUE(Player().Exp > exp || Player().PlayerLevel > 1 || mergeExp == 0);
        if (std::string(c.freeEnergy) == "10000") {
            int gift = game::Config::Get<int>("MergeEnergy");
            EXPECT_EQ(Player().Energy, energy + gift);
            const auto& args = LastOpening("ui_reward");
            EXPECT_EQ(Arg<game::ERewardType>(args, 0), game::ERewardType::Energy);
            EXPECT_EQ(Arg<int>(args, 1), gift);
            EXPECT_TRUE(Panel("ui_getmoney").openings.empty());
        } else if (c.cashChance == 100) {
            EXPECT_EQ(Player().Energy, energy);
            const auto& args = LastOpening("ui_getmoney");
            EXPECT_GE(Arg<int>(args, 0), 400);
            EXPECT_LE(Arg<int>(args, 0), 500);
            EXPECT_EQ(Arg<game::EGetMoneyType>(args, 1), game::EGetMoneyType::Merge);
        } else {
            EXPECT_TRUE(Panel("ui_getmoney").openings.empty());
            EXPECT_TRUE(Panel("ui_reward").openings.empty());
        }
        Put(6, ItemType::Cell);
        WaitDragInterval();
    }
}

TEST_F(GridMergeTest, ANewHighestLevelRaisesLowHeroesAfterTheEffect) {
    Player().Level = 7;
    // Row 8 belongs to the level about to be reached, and its minimum of 3 becomes the floor for
    // weaker heroes: 1 and 2 rise to 3, while 5 stays.
    HeroRow(8).BuyLevelMin = 3;
    PutHero(0, 7);
    PutHero(1, 7);
    PutHero(2, 1);
    PutHero(3, 2);
    PutHero(4, 5);
    int energy = Player().Energy;

    DragCell(0, 1);
    // The player's level rises and is saved at the drop itself, ahead of the cells.
    EXPECT_EQ(Player().Level, 8);
    EXPECT_EQ(Saved().Level, 8);
    EXPECT_EQ(Cell(2).Level, 1) << "raised only when the effect ends";
    // Above "RewardEnergLevel" a new level gives 5 energy.
    ASSERT_GT(8, game::Config::Get<int>("RewardEnergLevel"));
    EXPECT_EQ(Player().Energy, energy + 5);
    const auto& args = LastOpening("ui_reward");
    EXPECT_EQ(Arg<game::ERewardType>(args, 0), game::ERewardType::Energy);
    EXPECT_EQ(Arg<int>(args, 1), 5);

    world.RunSeconds(game::PackageItem::MergeEffSeconds + 0.05f);
    EXPECT_EQ(Cell(1).Level, 8);
    EXPECT_EQ(Cell(2).Level, 3);
    EXPECT_EQ(Cell(3).Level, 3);
    EXPECT_EQ(Cell(4).Level, 5);
    game::PlayerData saved = Saved();
    EXPECT_EQ(SavedCell(saved, 1).Level, 8);
    EXPECT_EQ(SavedCell(saved, 2).Level, 3);
}

TEST_F(GridMergeTest, TwoTopLevelHeroesGiveEnergyAndNoHigherLevel) {
    Player().Level = 72;
    PutHero(0, 72);
    PutHero(1, 72);
    int energy = Player().Energy;
    int gift = game::Config::Get<int>("MaxLevelEnergy");
    DragCell(0, 1);
    world.RunSeconds(1.0f);
    EXPECT_EQ(Cell(0).CurrentType, ItemType::Cell);
    // At level 72 the pair still becomes one hero, but the level stays and the player gets energy
    // instead.
    EXPECT_EQ(Cell(1).Level, 72);
    EXPECT_EQ(Player().Level, 72);
    EXPECT_EQ(Player().Energy, energy + gift);
    const auto& args = LastOpening("ui_reward");
    EXPECT_EQ(Arg<game::ERewardType>(args, 0), game::ERewardType::MaxLevel);
    EXPECT_EQ(Arg<int>(args, 1), gift);
    EXPECT_EQ(SavedCell(Saved(), 1).Level, 72);
}

TEST_F(GridMergeTest, AHeroWhoseMergeIsStillRunningIsNeitherMergedIntoNorPickedUp) {
    // A slow drag: the next drag may start as soon as this one drops.
    auto slowDrag = [this](int from, int to) {
        glm::vec2 a = CentreOf(CellPath(from)), b = CentreOf(CellPath(to));
        engine::EventSystem::PointerDown(a);
        engine::EventSystem::PointerMove(a + (b - a) * 0.5f);
        // The pause runs out while the hero is still held. Otherwise the next drag would be
        // refused for coming too soon, and the test would say nothing about the running merge.
        world.RunSeconds(game::PackageGrid::DragInterval + 0.05f);
        engine::EventSystem::PointerMove(b);
        engine::EventSystem::PointerUp(b);
    };
    PutHero(0, 2);
    PutHero(1, 2);
    PutHero(2, 2);
    slowDrag(0, 1);
    // Makes sure the effect is still running, since the next drag only means something during it.
    ASSERT_TRUE(Cell(1).Merging());
    DragCell(2, 1);  // would raise cell 1 twice
    EXPECT_EQ(Cell(2).Level, 2);
    world.RunSeconds(1.0f);
    // One merge takes 2 to 3. Had the second drag counted as well, the level would be 4 and cell 2
    // would be empty.
    EXPECT_EQ(Cell(1).Level, 3);

    // Matches the level cell 1 has just reached, so the next merge takes it from 3 to 4.
    PutHero(3, 3);
    slowDrag(3, 1);
    ASSERT_TRUE(Cell(1).Merging());
    DragCell(1, 5);  // would move the level before it rises
    EXPECT_EQ(Cell(5).CurrentType, ItemType::Cell);
    world.RunSeconds(1.0f);
    EXPECT_EQ(Cell(1).Level, 4);
    EXPECT_EQ(SavedCell(Saved(), 1).Level, 4);
}
