/*
 * Tests three small helpers: the weighted draw with its seed source, the chained comparer and the
 * countdown timer. The draw tests replace the random seeds with a plain counter, so their results
 * repeat from run to run.
 */
#include "game/foundation/random_by_weight.h"

#include <gtest/gtest.h>

#include <map>

#include "game/foundation/sort.h"
#include "game/foundation/timer.h"

namespace {

struct Item {
    int id;
    int weight;
    int Weight() const { return weight; }
};

class RandomByWeightTest : public ::testing::Test {
protected:
    RandomByWeightTest() {
        // Seeds run 1, 2, 3 and so on. The lambda holds this fixture, so the destructor must take
        // it out again.
        game::RandomSeed::SetSource([this] { return seed_++; });
    }
    ~RandomByWeightTest() override { game::RandomSeed::SetSource(nullptr); }
    int32_t seed_ = 1;
};

TEST_F(RandomByWeightTest, DrawsInProportionToWeightAndNeverAZeroWeight) {
    game::RandomByWeight<Item> draw({{1, 1}, {2, 0}, {3, 3}});
    EXPECT_EQ(draw.TotalWeight(), 4);
    std::map<int, int> counts;
    for (int i = 0; i < 20000; ++i) ++counts[draw.Random()->id];
    EXPECT_EQ(counts[2], 0);
    // Of a total weight of 4, item 1 holds 1 and item 3 holds 3, so 20000 draws should give about
    // 5000 and 15000.
    EXPECT_NEAR(counts[1], 5000, 500);
    EXPECT_NEAR(counts[3], 15000, 500);
}

TEST_F(RandomByWeightTest, NothingToDrawGivesNull) {
    EXPECT_EQ(game::RandomByWeight<Item>({}).Random(), nullptr);
    EXPECT_EQ(game::RandomByWeight<Item>({{1, 0}, {2, 0}}).Random(), nullptr);
}

TEST(RandomSeed, SecureSourceGivesDifferentSeeds) {
    std::map<int32_t, int> seen;
    for (int i = 0; i < 50; ++i) ++seen[game::RandomSeed::GetRandomSeed()];
    // A few repeats among the 50 seeds are tolerated.
    EXPECT_GT(seen.size(), 45u);
}

TEST(Sort, FirstNonZeroComparerDecides) {
    struct Row {
        int tab, sort;
    };
    auto sort = game::Sort<Row>::By({[](const Row& a, const Row& b) { return a.tab - b.tab; },
                                     [](const Row& a, const Row& b) { return b.sort - a.sort; }});
    EXPECT_LT(sort.Compare({1, 0}, {2, 9}), 0);
    // The tabs tie, so the second comparer decides: 5 - 1 = 4, which puts the larger sort value
    // first.
    EXPECT_GT(sort.Compare({1, 1}, {1, 5}), 0);
    EXPECT_EQ(sort.Compare({1, 5}, {1, 5}), 0);
    std::vector<Row> rows{{2, 1}, {1, 1}, {1, 3}};
    std::stable_sort(rows.begin(), rows.end(), sort);
    EXPECT_EQ(rows[0].sort, 3);
    EXPECT_EQ(rows[2].tab, 2);
}

TEST(Timer, CountsDownAndFiresOnce) {
    game::Timer timer;
    int fired = 0;
    timer.Update(5);  // not started: nothing happens
    EXPECT_EQ(timer.GetState(), game::Timer::State::Init);
    timer.Start(1.f, [&] { ++fired; });
    timer.Update(0.6f);
    EXPECT_EQ(fired, 0);
    EXPECT_NEAR(timer.GetTime(), 0.4f, 1e-6);
    // 1.2 seconds have now passed of 1; the time left stops at 0 and does not go negative.
    timer.Update(0.6f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(timer.GetState(), game::Timer::State::Over);
    EXPECT_EQ(timer.GetTime(), 0.f);
    timer.Update(1.f);
    EXPECT_EQ(fired, 1);
}

TEST(Timer, ZeroSecondsFiresOnTheNextUpdateAndResetKeepsTheHandler) {
    game::Timer timer;
    int fired = 0;
    timer.Start(0.f, [&] { ++fired; });
    EXPECT_EQ(fired, 0);
    timer.Update(0.f);
    EXPECT_EQ(fired, 1);
    timer.Reset();
    EXPECT_EQ(timer.GetState(), game::Timer::State::Init);
    timer.Start(0.f, [&] { fired += 10; });
    timer.Update(0.016f);
    // 1 + 10 = 11, so the second Start's handler ran alone; with the first one too it would be 12.
    EXPECT_EQ(fired, 11);
}

TEST(Timer, HandlerMayRestartTheTimer) {
    game::Timer timer;
    int fired = 0;
    // Captured by reference so that the function can name itself. It restarts the timer after
    // firings 1 and 2 but not after 3, which leaves the last two updates without effect.
    std::function<void()> again = [&] {
        if (++fired < 3) timer.Start(1.f, again);
    };
    timer.Start(1.f, again);
    for (int i = 0; i < 5; ++i) timer.Update(1.f);
    EXPECT_EQ(fired, 3);
}

}  // namespace
