// Dragging heroes between cells, as a player's finger would.
#include "tests/game/gameplay/grid/grid_fixture.h"

using namespace gridtest;

namespace {

// Drags heroes with the pointer and checks the move, the swap, the sale and the drops that change
// nothing. Each test fills cells directly, drags through the event system and then looks at both
// the live cells and the stored record. The grid refuses a drag that starts too soon after the
// last one, so tests with several drags have to let DragInterval pass in between.
class GridDragTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        StartMainScene();
    }
};

}  // namespace

TEST_F(GridDragTest, AHeroMovesToAnEmptyCellAndTheGridIsSaved) {
    PutHero(0, 2);
    DragCell(0, 5);
    EXPECT_EQ(Cell(0).CurrentType, ItemType::Cell);
    EXPECT_EQ(Cell(0).Level, 0);
    EXPECT_EQ(Cell(5).CurrentType, ItemType::Item);
    EXPECT_EQ(Cell(5).Level, 2);
    game::PlayerData saved = Saved();
    EXPECT_EQ(SavedCell(saved, 0).ItemType, ItemType::Cell);
    EXPECT_EQ(SavedCell(saved, 5).Level, 2);
    EXPECT_FALSE(
        engine::GameObject::Find("PackageGrid")->transform().Find("DragItem")->activeSelf());
}

TEST_F(GridDragTest, HeroesOfDifferentLevelsSwap) {
    PutHero(0, 2);
    PutHero(1, 3);
    DragCell(0, 1);
    EXPECT_EQ(Cell(0).Level, 3);
    EXPECT_EQ(Cell(1).Level, 2);
    EXPECT_EQ(Cell(0).CurrentType, ItemType::Item);
    EXPECT_EQ(Cell(1).CurrentType, ItemType::Item);
    EXPECT_EQ(SavedCell(Saved(), 1).Level, 2);
}

TEST_F(GridDragTest, DropsThatGoNowhereLeaveTheDraggedHeroAsItWas) {
    struct Case {
        const char* name;
        // Runs after the cells are refilled, since some cases first put something in cell 3 and
        // then return its centre.
        std::function<glm::vec2()> setUpAndTarget;
    };
    const Case cases[] = {
        {"outside every object", [] { return glm::vec2(0.f, 25.f); }},
        {"on the buy button", [] { return CentreOf("BuyBtn"); }},
        {"on a bag",
         [] {
             Put(3, ItemType::Bag);
             return CentreOf(CellPath(3));
         }},
        {"on an unopened box",
         [] {
             Container().AddBox(1);  // the lowest free cell, 3
             return CentreOf(CellPath(3));
         }},
        {"back on its own cell", [] { return CentreOf(CellPath(0)) + glm::vec2(40.f, 0.f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, such as the bag or the box in cell 3.
        for (int i = 0; i < kCells; ++i) Put(i, ItemType::Cell);
        PutHero(0, 4);
        // Heroes in cells 1 and 2 keep those cells taken, so that AddBox has to choose cell 3.
        PutHero(1, 6);
        PutHero(2, 6);
        glm::vec2 target = c.setUpAndTarget();
        // Taken after the case's setup, so the drop is compared with the bag or box just placed,
        // or with an empty cell.
        ItemType targetBefore = Cell(3).CurrentType;
        DragTo(0, target);
        EXPECT_EQ(Cell(0).CurrentType, ItemType::Item);
        EXPECT_EQ(Cell(0).Level, 4);
        EXPECT_EQ(Cell(3).CurrentType, targetBefore);
        EXPECT_EQ(Cell(3).Level, 0);
        EXPECT_FALSE(grid->IsDraging());
        EXPECT_FALSE(
            engine::GameObject::Find("PackageGrid")->transform().Find("SellObj")->activeSelf());
        // Without this pause the next case's drag would be ignored, and its checks would pass
        // without testing the drop.
        WaitDragInterval();
    }
}

TEST_F(GridDragTest, ASecondDragWithinTheIntervalIsIgnored) {
    PutHero(0, 2);
    PutHero(1, 3);
    DragCell(0, 4);
    ASSERT_EQ(Cell(4).Level, 2);
    // The second drag comes 0.2 s too early. The 0.25 s added later brings the third to 0.05 s
    // past the interval, counted from the first drag, so the ignored one must not start the pause
    // anew.
    world.RunSeconds(game::PackageGrid::DragInterval - 0.2f);
    DragCell(1, 5);
    EXPECT_EQ(Cell(1).Level, 3);
    EXPECT_EQ(Cell(5).CurrentType, ItemType::Cell);
    world.RunSeconds(0.25f);
    DragCell(1, 5);
    EXPECT_EQ(Cell(5).Level, 3);
}

TEST_F(GridDragTest, WhileDraggingTheSellTargetAndTheOutlinesOfTwinsShow) {
    PutHero(0, 2);
    PutHero(3, 2);
    PutHero(4, 5);
    glm::vec2 from = CentreOf(CellPath(0));
    engine::EventSystem::PointerDown(from);
    // The pointer goes down and moves but is not released, which holds the drag open for the
    // checks.
    engine::EventSystem::PointerMove(from + glm::vec2(0.f, -60.f));
    engine::GameObject* gridObj = engine::GameObject::Find("PackageGrid");
    EXPECT_TRUE(gridObj->transform().Find("SellObj")->activeSelf());
    EXPECT_TRUE(gridObj->transform().Find("DragItem")->activeSelf());
    EXPECT_TRUE(Cell(3).OutLine->activeSelf());
    EXPECT_FALSE(Cell(4).OutLine->activeSelf());
    // The dragged hero's own cell gets no outline, although its level matches too.
    EXPECT_FALSE(Cell(0).OutLine->activeSelf());
    engine::EventSystem::PointerUp(from + glm::vec2(0.f, -60.f));
    EXPECT_FALSE(gridObj->transform().Find("SellObj")->activeSelf());
    EXPECT_FALSE(Cell(3).OutLine->activeSelf());
}

TEST_F(GridDragTest, SellingOpensTheCashPopupThatEmptiesOrRestoresTheCell) {
    PutHero(0, 6);
    // The place of SellObj is read before the drag, while the object is still hidden.
    glm::vec2 sell = engine::GameObject::Find("PackageGrid")
                         ->transform()
                         .Find("SellObj")
                         ->transform()
                         .WorldRect()
                         .center();
    DragTo(0, sell);
    ASSERT_EQ(CurrentPanel(), "ui_getmoney");
    // A copy, so the callbacks inside stay valid whatever the panel records later.
    game::UIArgs args = LastOpening("ui_getmoney");
    EXPECT_EQ(Arg<int>(args, 0), 6);
    EXPECT_EQ(Arg<game::EGetMoneyType>(args, 1), game::EGetMoneyType::Sell);
    EXPECT_EQ(Cell(0).Level, 6) << "the hero stays until the money is taken";

    // The two callbacks run one after the other on the same sale. The first has to leave the hero
    // in place, or the second would have nothing to remove.
    Arg<std::function<void()>>(args, 2)();  // closed without taking
    EXPECT_EQ(Cell(0).CurrentType, ItemType::Item);
    EXPECT_EQ(Cell(0).Level, 6);

    Arg<std::function<void()>>(args, 3)();  // taken
    EXPECT_EQ(Cell(0).CurrentType, ItemType::Cell);
    EXPECT_EQ(SavedCell(Saved(), 0).ItemType, ItemType::Cell);
}
