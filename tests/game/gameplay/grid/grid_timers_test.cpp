// What the grid does with time: energy, bags and their taps, boxes opening.
#include "tests/game/gameplay/grid/grid_fixture.h"

using namespace gridtest;

namespace {

class GridTimersTest : public GridFixture {
protected:
    // The base set-up runs before the main scene starts, so a test body begins with the scene
    // already running and its timers counting.
    void SetUp() override {
        GridFixture::SetUp();
        StartMainScene();
    }
};

}  // namespace

TEST_F(GridTimersTest, EnergyRegeneratesOnePointPerIntervalUpToTheCap) {
    float interval = game::Config::Get<float>("CreateEnergyTime");
    int cap = game::Config::Get<int>("MaxEnergy");
    // At the cap, two whole intervals go by, so a timer that ignored the cap would show cap + 2
    // here.
    Player().Energy = cap;
    world.RunSeconds(interval * 2 + 0.5f);
    EXPECT_EQ(Player().Energy, cap) << "nothing above the cap";

    // The timer kept restarting at the cap: the next point comes one interval on.
    Player().Energy = cap - 2;
    // The first run left half a second on the timer. Adding interval - 1 brings it to interval -
    // 0.5, just short of a point, and the next second takes it to interval + 0.5.
    world.RunSeconds(interval - 1.0f);
    EXPECT_EQ(Player().Energy, cap - 2);
    world.RunSeconds(1.0f);
    EXPECT_EQ(Player().Energy, cap - 1);
    EXPECT_EQ(Saved().Energy, cap - 1);
    // One point is missing but three intervals pass, so the cap is checked again from below.
    world.RunSeconds(interval * 3);
    EXPECT_EQ(Player().Energy, cap);
}

TEST_F(GridTimersTest, BagsDropWithinTheIntervalAndNotOnAFullGrid) {
    int most = game::Config::Get<int>("PackageMoneyTimeMax");
    ASSERT_LE(grid->MoneyItemMaxTime(), static_cast<float>(most));
    world.RunSeconds(static_cast<float>(most) + 0.5f);
    EXPECT_EQ(Container().GetBagCount(), 1);
    EXPECT_EQ(SavedCell(Saved(), 0).ItemType, ItemType::Bag);

    // The expected count of 0 covers two things: the fill replaces the bag that dropped above, and
    // no new one finds a place.
    FillAll(1);
    world.RunSeconds(static_cast<float>(most) + 0.5f);
    EXPECT_EQ(Container().GetBagCount(), 0);
}

TEST_F(GridTimersTest, ABagTapOffersTheRangeForTheNumberOfBags) {
    // Each range is one unit wide, so the drawn amount is fixed as long as the upper end is left
    // out: 300 from 300 to 301.
    SetConfig("RedBagMoreMin", "300");
    SetConfig("RedBagMoreMax", "301");
    SetConfig("RedBagLessMin", "100");
    SetConfig("RedBagLessMax", "101");
    struct Case {
        int bags;
        int amount;
    };
    // The two cases sit on either side of the switch: two bags use the larger range, three the
    // smaller.
    for (Case c : {Case{2, 300}, Case{3, 100}}) {
        SCOPED_TRACE(c.bags);
        CloseAllPanels();
        // The first case leaves one bag behind, so without this reset the second would count four
        // bags instead of three.
        for (int i = 0; i < kCells; ++i) Put(i, ItemType::Cell);
        for (int i = 0; i < c.bags; ++i) Container().AddMoneyItem();
        world.Click(CellPath(1) + "/TopImage");
        ASSERT_EQ(CurrentPanel(), "ui_getmoney");
        game::UIArgs args = LastOpening("ui_getmoney");
        EXPECT_EQ(Arg<int>(args, 0), c.amount);
        EXPECT_EQ(Arg<game::EGetMoneyType>(args, 1), game::EGetMoneyType::Board);
        EXPECT_FALSE(Arg<std::function<void()>>(args, 2)) << "nothing happens on close";
        EXPECT_EQ(Cell(1).CurrentType, ItemType::Bag) << "the bag stays until it is taken";

        // The test calls the popup's claim callback itself, because the bag is emptied there and
        // not by the tap.
        Arg<std::function<void()>>(args, 3)();
        EXPECT_EQ(Cell(1).CurrentType, ItemType::Cell);
        EXPECT_FALSE(Cell(1).CanClickBag());
        EXPECT_EQ(SavedCell(Saved(), 1).ItemType, ItemType::Cell);
        EXPECT_EQ(Container().GetBagCount(), c.bags - 1);
    }
}

TEST_F(GridTimersTest, ABoxGivenWhileAPopupShowsOpensHalfASecondAfterItCloses) {
    Player().Level = 12;
    game::UIManager::Instance()->ShowUI("ui_reward");
    Player().AddBox(1);  // as a reward does
    ASSERT_EQ(Cell(0).CurrentType, ItemType::Box);
    EXPECT_EQ(SavedCell(Saved(), 0).ItemType, ItemType::Box);
    // Two seconds is four times the delay, so the wait can't have been running behind the popup.
    world.RunSeconds(2.0f);
    EXPECT_EQ(Cell(0).CurrentType, ItemType::Box);

    game::UIManager::Instance()->CloseUI();
    world.RunSeconds(0.4f);
    EXPECT_EQ(Cell(0).CurrentType, ItemType::Box);
    // 0.4 s was too early; together with this step 0.55 s have passed, just over the half second.
    world.RunSeconds(0.15f);
    EXPECT_EQ(Cell(0).CurrentType, ItemType::Item);
    EXPECT_EQ(Cell(0).Level, 5);
    EXPECT_EQ(SavedCell(Saved(), 0).Level, 5);
}

TEST_F(GridTimersTest, TheMergeHintSlidesFromTheFirstTwinToTheSecondUntilADrop) {
    Player().Level = 1;
    // Cells 1 and 5 hold the level 2 pair; the level 3 hero between them has no partner and must
    // be passed over.
    PutHero(1, 2);
    PutHero(2, 3);
    PutHero(5, 2);
    engine::GameObject* hand =
        engine::GameObject::Find("PackageGrid")->transform().Find("MergeGuide");
    engine::GameObject* buyHand =
        engine::GameObject::Find("PackageGrid")->transform().Find("BuyGuide");
    world.RunSeconds(static_cast<float>(game::Config::Get<int>("GuideStopSeconds")) + 0.1f);
    ASSERT_TRUE(hand->activeSelf());
    EXPECT_FALSE(buyHand->activeSelf()) << "one hint at a time";
    glm::vec2 from = CentreOf(CellPath(1)), to = CentreOf(CellPath(5));
    glm::vec2 at(hand->transform().position());
    // The hand may already have moved during the extra 0.1 s, so it is looked for within a fifth
    // of the way and not exactly on the first twin.
    EXPECT_LT(glm::distance(at, from), glm::distance(from, to) * 0.2f);

    // 200 units a second along the way, then back to the start.
    world.RunSeconds(0.5f);
    glm::vec2 later(hand->transform().position());
    EXPECT_NEAR(glm::distance(later, at), 100.f, 8.f);
    EXPECT_LT(glm::distance(later, to), glm::distance(at, to));
    bool reached = false, back = false;
    // The hand starts near the first twin, so a return counts only after the far end was reached.
    // The 90 frames stop the loop if it doesn't come back.
    for (int frame = 0; frame < 90 && !back; ++frame) {
        world.Step();
        glm::vec2 p(hand->transform().position());
        if (glm::distance(p, to) < 5.f) reached = true;
        if (reached && glm::distance(p, from) < 5.f) back = true;
    }
    EXPECT_TRUE(reached);
    EXPECT_TRUE(back);

    // The dragged hero is the one without a partner: the drop itself ends the hint, though both
    // twins are still there.
    DragCell(2, 8);
    EXPECT_FALSE(hand->activeSelf());
}
