// The grid's model: restoring a saved grid, writing it back, boxes and their queue.
#include "tests/game/gameplay/grid/grid_fixture.h"

using namespace gridtest;

namespace {

// The cell index is stored twice, on the record and in its item data, and both are set alike here.
// It is not checked against the grid, which lets a test make a record for a cell that does not
// exist.
game::PackageData Record(int index, ItemType type, int level) {
    game::PackageData r;
    r.index = index;
    r.itemData.Index = index;
    r.itemData.ItemType = type;
    r.itemData.Level = level;
    return r;
}

// Unlike the buying tests, the scene is not started in SetUp: each test calls StartMainScene
// itself, after it has set the records or config values that the start is to find.
class GridModelTest : public GridFixture {};

}  // namespace

TEST_F(GridModelTest, ANewPlayerGetsOneRecordPerCellAtTheFirstWriteBack) {
    ASSERT_TRUE(Player().ItemDatas.empty());
    StartMainScene();
    for (int i = 0; i < kCells; ++i) EXPECT_EQ(Cell(i).CurrentType, ItemType::Cell);
    // The write-back turns the cells into records in cell order, and an empty cell gets one as
    // well, so position i in the list holds cell i.
    Container().RefreshPackageDic();
    game::PlayerData saved = Saved();
    ASSERT_EQ(saved.ItemDatas.size(), static_cast<size_t>(kCells));
    for (int i = 0; i < kCells; ++i) {
        EXPECT_EQ(saved.ItemDatas[i].index, i);
        EXPECT_EQ(saved.ItemDatas[i].itemData.Index, i);
    }
}

TEST_F(GridModelTest, RestoreAppliesTheLaterRecordAndWriteBackUpdatesOnlyTheFirst) {
    // Cell 3 has two records, levels 5 and 6, and index 40 lies outside the grid. These are the
    // two cases in which records and cells do not match one to one.
    Player().ItemDatas = {Record(3, ItemType::Item, 5), Record(0, ItemType::Bag, 0),
                          Record(3, ItemType::Item, 6), Record(40, ItemType::Item, 9),
                          Record(7, ItemType::Box, 0)};
    StartMainScene();
    EXPECT_EQ(Cell(3).CurrentType, ItemType::Item);
    EXPECT_EQ(Cell(3).Level, 6);
    EXPECT_EQ(Cell(0).CurrentType, ItemType::Bag);
    EXPECT_TRUE(Cell(0).CanClickBag());
    EXPECT_EQ(Cell(7).CurrentType, ItemType::Box);
    // The level 9 of record 40 does not count: the maximum is taken over the cells of the grid,
    // where the 6 in cell 3 is the highest.
    EXPECT_EQ(Container().GetMaxLevel(), 6);

    Put(3, ItemType::Item, 8);
    Container().RefreshPackageDic();
    const auto& records = Saved().ItemDatas;
    ASSERT_GE(records.size(), 5u);
    EXPECT_EQ(records[0].itemData.Level, 8);
    EXPECT_EQ(records[2].index, 3);
    EXPECT_EQ(records[2].itemData.Level, 6) << "a later record of the same cell is left alone";
    EXPECT_EQ(records[3].index, 40) << "records of missing cells are kept";
    // The five records cover three cells, 0, 3 and 7, since 3 appears twice and 40 is no cell.
    // That leaves kCells - 3 cells to be given a record.
    EXPECT_EQ(records.size(), 5u + kCells - 3) << "one new record per cell without one";
}

TEST_F(GridModelTest, ThreeBoxesOnTwoFreeCellsPlaceTwoAndQueueOne) {
    StartMainScene();
    for (int i = 0; i < kCells; ++i)
        if (i != 4 && i != 9) PutHero(i, 1);
    Container().AddBox(3);
    EXPECT_EQ(Cell(4).CurrentType, ItemType::Box);
    EXPECT_EQ(Cell(9).CurrentType, ItemType::Box);
    EXPECT_EQ(Container().boxQueue.size(), 1u);
    EXPECT_EQ(Container().boxQueue.front().ItemType, ItemType::Box);
    game::PlayerData saved = Saved();
    EXPECT_EQ(SavedCell(saved, 4).ItemType, ItemType::Box);
    EXPECT_EQ(SavedCell(saved, 9).ItemType, ItemType::Box);

    // The queued box was paid for: it lands in the first cell that frees.
    Put(7, ItemType::Cell);
    // A queued box is tried once per CacheInterval. The extra 0.02 seconds carry the run past the
    // end of the interval, where the summed frame times could stop just short.
    world.RunSeconds(game::PackageItemContainer::CacheInterval + 0.02f);
    EXPECT_EQ(Cell(7).CurrentType, ItemType::Box);
    EXPECT_TRUE(Container().boxQueue.empty());
    EXPECT_EQ(SavedCell(Saved(), 7).ItemType, ItemType::Box);
    EXPECT_TRUE(Saved().BoxQueue.empty());
}

TEST_F(GridModelTest, AQueuedBoxTakesAFreedCellBeforeANewBag) {
    // A bag is due every frame.
    SetConfig("PackageMoneyTimeMin", "0");
    // Both times are set before the scene starts, so no bag wait can have begun with a longer
    // time.
    SetConfig("PackageMoneyTimeMax", "0");
    StartMainScene();
    FillAll(1);
    Container().AddBox(1);
    ASSERT_EQ(Container().boxQueue.size(), 1u);
    Put(5, ItemType::Cell);
    // A bag is due in every frame of this wait, while the box has to sit out its interval. Cell 5
    // can go to the box only if a waiting queue holds bags back the whole time, not just in the
    // frame that places the box.
    world.RunSeconds(game::PackageItemContainer::CacheInterval + 0.02f);
    EXPECT_EQ(Cell(5).CurrentType, ItemType::Box);
    EXPECT_TRUE(Container().boxQueue.empty());
    // The bag comes once the queue is empty and a cell is free.
    Put(6, ItemType::Cell);
    world.Step(2);
    EXPECT_EQ(Cell(6).CurrentType, ItemType::Bag);
}

TEST_F(GridModelTest, BoxesGivenWithoutAGridWaitInTheRecordForTheNextGrid) {
    // A reward granted before the main scene exists (no grid to hold it).
    Player().AddBox(2);
    EXPECT_EQ(Player().BoxQueue.size(), 2u);
    StartMainScene();
    // Boxes leave the queue one per interval, so two of them need two intervals; the third is
    // margin.
    world.RunSeconds(3 * game::PackageItemContainer::CacheInterval);
    EXPECT_EQ(Cell(0).CurrentType, ItemType::Box);
    EXPECT_EQ(Cell(1).CurrentType, ItemType::Box);
    EXPECT_TRUE(Saved().BoxQueue.empty());
}

TEST_F(GridModelTest, QueuedBoxesAreKeptWithTheRecordAcrossARestart) {
    StartMainScene();
    FillAll(1);
    Container().AddBox(2);
    ASSERT_EQ(Container().boxQueue.size(), 2u);
    EXPECT_EQ(Saved().BoxQueue.size(), 2u);

    // The next launch: the record loads again and the grid takes its queue back.
    Container().boxQueue.clear();
    // The restart is played through in the same scene. The grid's queue is emptied first so that
    // the two boxes found later can come only from the record, and the record is loaded before the
    // container's Init, which takes the queue from it.
    game::DataManager::Instance()->Init();
    std::vector<game::PackageItem*> cells;
    for (int i = 0; i < kCells; ++i) cells.push_back(&Cell(i));
    Container().Init(cells);
    ASSERT_EQ(Container().boxQueue.size(), 2u);
    EXPECT_EQ(Container().boxQueue.back().ItemType, ItemType::Box);

    // A queued box that finds room leaves the stored queue too.
    Put(0, ItemType::Cell);
    world.RunSeconds(game::PackageItemContainer::CacheInterval + 0.02f);
    EXPECT_EQ(Cell(0).CurrentType, ItemType::Box);
    // A placed box that stayed in the stored queue would be handed out a second time at the next
    // launch.
    EXPECT_EQ(Saved().BoxQueue.size(), 1u);
}

// The parameter is the audit flag, so the same placing rules are run once in each mode.
class QueuedBoxes : public GridModelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(QueuedBoxes, ArePlacedOneAtATimeInBothModes) {
    StartMainScene();
    game::SDKManager::Instance()->SetInAudit(GetParam());
    FillAll(1);
    Container().AddBox(3);
    ASSERT_EQ(Container().boxQueue.size(), 3u);
    // Five free cells for three boxes: room is not what limits the placing here, so the queue can
    // shrink only as fast as the interval allows.
    for (int i = 0; i < 5; ++i) Put(i, ItemType::Cell);
    world.Step(2);
    EXPECT_EQ(Container().boxQueue.size(), 3u);
    // Together with the two frames above this just passes one interval, and exactly one box leaves
    // although all three would fit.
    world.RunSeconds(game::PackageItemContainer::CacheInterval);
    EXPECT_EQ(Container().boxQueue.size(), 2u);
    EXPECT_EQ(Cell(0).CurrentType, ItemType::Box);
    world.RunSeconds(game::PackageItemContainer::CacheInterval * 2 + 0.02f);
    EXPECT_TRUE(Container().boxQueue.empty());
    // In order, into the lowest free cells.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Cell(i).CurrentType, ItemType::Box) << i;
    EXPECT_EQ(Cell(3).CurrentType, ItemType::Cell);
}

// The name generator labels the two runs by mode in the test output instead of by number.
INSTANTIATE_TEST_SUITE_P(Modes, QueuedBoxes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Audit" : "Normal"; });

TEST_F(GridModelTest, LookupsOutsideTheGridAndCounts) {
    StartMainScene();
    EXPECT_EQ(Container().GetItemByIndex(-1), nullptr);
    EXPECT_EQ(Container().GetItemByIndex(kCells), nullptr);
    EXPECT_NE(Container().GetItemByIndex(kCells - 1), nullptr);
    Put(2, ItemType::Bag);
    Put(3, ItemType::Box);
    PutHero(4, 7);
    EXPECT_EQ(Container().GetBagCount(), 1);
    EXPECT_EQ(Container().GetMaxLevel(), 7);
    // Cells 2 to 4 are taken by a bag, a box and a hero, so the search from the lowest index
    // answers with cell 0.
    EXPECT_EQ(Container().GetEmptyItem(), &Cell(0));
    FillAll(1);
    // On a full grid an added item is refused with null and does not replace a hero.
    EXPECT_EQ(Container().AddItem(1, 0), nullptr);
    EXPECT_FALSE(Container().CheckPackageEmpty());
}
