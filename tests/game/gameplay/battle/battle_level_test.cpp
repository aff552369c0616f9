// Levels of the battle: the table mapping, spawning, wins, losses and the
// pause between levels.

#include "game/gameplay/battle/banner_queue.h"
#include "tests/game/gameplay/battle/battle_fixture.h"

using namespace battletest;
using game::EnemyState;

namespace {

// A level's groups are copied from the table and spawned one enemy per second. Once they are out
// and no enemy walks, the win raises and saves the player's level; a loss lowers it. Either way a
// pause follows before the next level starts. The tests run the world just short of and just past
// these moments. Dead or pooled enemies stay in the manager's lists, so Created counts every enemy
// object made, while Walking counts only those not in the Reset state.
class BattleLevelTest : public BattleFixture {
protected:
    // This hides the fixture's Walking, which spawns an enemy; inside this class the name only
    // counts.
    int Walking() const {
        int n = 0;
        for (auto* list : {&battle->Enemies(), &battle->BossList()})
            for (game::Enemy* e : *list) n += e->State() != EnemyState::Reset;
        return n;
    }
    int Created() const {
        return static_cast<int>(battle->Enemies().size() + battle->BossList().size());
    }
};

// Blocks are five levels long, 1 to 5, 6 to 10 and so on. Level 10 falls to 6, while 6 and 1 are
// already the first of their block and stay.
TEST_F(BattleLevelTest, LossFallsBackToTheFirstLevelOfItsBlock) {
    StartField();
    struct Case {
        int from, to;
    } cases[] = {{5, 1}, {10, 6}, {6, 6}, {7, 6}, {1, 1}};
    for (auto c : cases) {
        Player().GameLevel = c.from;
        battle->GameFail();
        EXPECT_EQ(Player().GameLevel, c.to) << "lost at " << c.from;
        if (c.from > 1) {
            EXPECT_EQ(Saved().GameLevel, c.to) << "lost at " << c.from;
        }
        EXPECT_TRUE(battle->GameFailFx->activeSelf());
        EXPECT_TRUE(battle->CountingDown());
        EXPECT_FALSE(battle->Vectory());
    }
    // No frame passes between the five losses, so each call plays its sound even though the pause
    // of the one before is still counting down.
    EXPECT_EQ(Count(*sounds, "lose"), 5);
}

// Levels past 50 repeat the forty table levels 11 to 50, as in (level - 11) % 40 + 11: 90 gives 79
// % 40 + 11 = 50, and 91 gives 80 % 40 + 11 = 11.
TEST_F(BattleLevelTest, DeepLevelsReplayTheTableFromElevenWithRisingEnemyLevels) {
    struct Case {
        int level, table;
    } mapping[] = {{1, 1}, {49, 49}, {50, 50}, {51, 11}, {55, 15}, {90, 50}, {91, 11}, {130, 50}};
    for (auto c : mapping) EXPECT_EQ(game::BattleManager::TableLevel(c.level), c.table) << c.level;

    Levels() = {Group(11, 1, 3, 3), Group(11, 2, 2, 4), Group(15, 1, 4, 5), Group(12, 1, 1, 1)};
    auto groups51 = game::BattleManager::LevelGroups(51);
    ASSERT_EQ(groups51.size(), 2u);
    for (auto& g : groups51) {
        EXPECT_EQ(g.id, 11);
        // The stored enemy levels 3 and 4 are both replaced by one level that belongs to the deep
        // level. Level 55 gets 12 in the same way.
        EXPECT_EQ(g.level, 11);
    }
    auto groups55 = game::BattleManager::LevelGroups(55);
    ASSERT_EQ(groups55.size(), 1u);
    EXPECT_EQ(groups55[0].level, 12);
    EXPECT_EQ(game::BattleManager::LevelGroups(11)[0].level, 3) << "stored levels below 51";

    StartField();
    battle->StartLevel(55);
    EXPECT_TRUE(battle->BossComingFx->activeSelf());
    EXPECT_EQ(Count(*sounds, "alarm"), 1);
    ASSERT_EQ(Created(), 1);
    EXPECT_EQ(battle->Enemies()[0]->Level(), 12);
    world.RunSeconds(4.1f);
    // One enemy comes at once and the others after 1, 2 and 3 seconds, which uses up the group of
    // four.
    EXPECT_EQ(Created(), 4);
    EXPECT_EQ(Levels()[2].num, 4) << "counting down works on copies";
}

TEST_F(BattleLevelTest, SpawnsOnePerSecondUntilEveryGroupIsOut) {
    Levels() = {Group(kLevel, 1, 3, 1), Group(kLevel, 6, 2, 1)};
    StartField();
    battle->StartLevel(kLevel);
    ASSERT_EQ(Created(), 1) << "the first enemy comes at once";
    // Either group may supply the first enemy, so both lists are looked at.
    game::Enemy* first = battle->Enemies().empty() ? battle->BossList()[0] : battle->Enemies()[0];
    world.RunSeconds(0.9f);
    EXPECT_EQ(Created(), 1);
    world.RunSeconds(0.2f);
    ASSERT_EQ(Created(), 2);
    // The newer enemy is drawn beneath the older one.
    EXPECT_EQ(first->transform().GetSiblingIndex(), 1);
    world.RunSeconds(3.0f);
    EXPECT_EQ(battle->Enemies().size(), 3u);
    EXPECT_EQ(battle->BossList().size(), 2u) << "bosses come from their own template and list";
    EXPECT_TRUE(battle->LevelConfigs().empty());
    world.RunSeconds(1.0f);
    // The groups run empty with the fifth spawn at 4 seconds, but the spawner is only expected to
    // have stopped one interval later.
    EXPECT_FALSE(battle->Generating());
    EXPECT_EQ(Created(), 5);
}

TEST_F(BattleLevelTest, WinRaisesTheLevelPaysTheBossPacketAndRestartsAfterThePause) {
    Player().GameLevel = 5;
    Levels() = {Group(5, 1, 1, 1), Group(6, 2, 1, 1)};
    StartField();
    ASSERT_EQ(Created(), 1);
    game::Enemy* enemy = battle->Enemies()[0];
    world.RunSeconds(1.1f);  // the last group is out
    enemy->EnemyCombat()->SetDead();
    world.Step();
    EXPECT_TRUE(battle->Vectory());
    EXPECT_EQ(Player().GameLevel, 6);
    EXPECT_EQ(Saved().GameLevel, 6);
    EXPECT_EQ(Player().BossRedPocketList.size(), 1u) << "a new block of five began";
    EXPECT_TRUE(battle->CountingDown());
    EXPECT_TRUE(battle->BossComingFx->activeSelf()) << "the won banner waits for the boss warning";
    world.RunSeconds(0.3f);
    EXPECT_FALSE(battle->BossComingFx->activeSelf());
    EXPECT_TRUE(battle->GameSuccessFx->activeSelf());

    world.RunSeconds(1.5f);
    // 1.8 seconds have passed since the win here and 2.1 at the next check, so the pause must end
    // between the two.
    EXPECT_EQ(Walking(), 0) << "nothing spawns during the pause after a win";
    world.RunSeconds(0.3f);
    EXPECT_FALSE(battle->CountingDown());
    EXPECT_FALSE(battle->GameSuccessFx->activeSelf());
    EXPECT_FALSE(battle->BossComingFx->activeSelf());
    EXPECT_EQ(Walking(), 1) << "level 6 started";
    EXPECT_EQ(battle->Enemies()[0]->State(), EnemyState::Move);
    // The enemy at index 0 was of type 1 in level 5. Reusing it for type 2 has to replace its
    // sprite as well.
    EXPECT_EQ(EnemyRow(2).ImageName, battle->Enemies()[0]->Image->sprite)
        << "the pooled enemy came back";
}

TEST_F(BattleLevelTest, NoWinWhileAGroupIsLeftOrAnEnemyWalks) {
    Levels() = {Group(kLevel, 1, 2, 1)};
    Player().GameLevel = kLevel;
    StartField();
    ASSERT_EQ(Created(), 1);
    battle->Enemies()[0]->EnemyCombat()->SetDead();
    world.Step(2);
    EXPECT_FALSE(battle->Vectory()) << "one group member still to come";
    world.RunSeconds(1.0f);
    ASSERT_EQ(Walking(), 1);
    // Now the walking enemy alone prevents the win, where before it was the group member still to
    // come.
    EXPECT_FALSE(battle->CheckGameVectory());
    EXPECT_EQ(Player().GameLevel, kLevel);
}

// Level 8 has no rows, so the field starts idle and the groups are started by hand. The loss still
// counts from the player's level 8 and leads to 6.
TEST_F(BattleLevelTest, SpawningGoesOnDuringThePauseAfterALossButCannotWinIt) {
    Levels() = {Group(kLevel, 1, 2, 1)};
    Player().GameLevel = 8;
    StartField();
    battle->StartLevel(kLevel);
    world.RunSeconds(0.1f);
    battle->GameFail();
    EXPECT_EQ(Player().GameLevel, 6);
    EXPECT_EQ(Walking(), 0) << "a loss pools every enemy";

    world.RunSeconds(1.0f);
    EXPECT_EQ(Walking(), 1) << "the failed level's groups keep spawning";
    world.RunSeconds(0.5f);
    ASSERT_TRUE(battle->LevelConfigs().empty());
    for (game::Enemy* e : battle->Enemies()) e->EnemyCombat()->SetDead();
    world.Step(2);
    // No group is left and no enemy walks, which would normally be a win. The running pause has to
    // block it, or the player would gain a level straight after losing.
    EXPECT_FALSE(battle->Vectory());
    EXPECT_EQ(Player().GameLevel, 6) << "a lost level is not won in its pause";

    world.RunSeconds(0.6f);
    EXPECT_FALSE(battle->CountingDown());
    EXPECT_FALSE(battle->GameFailFx->activeSelf());
    EXPECT_EQ(Walking(), 0) << "level 6 has no groups here";
}

// With no groups and no enemies an empty level looks just like a cleared one, so it must not count
// as won, or the player would climb through it without a fight.
TEST_F(BattleLevelTest, ALevelWithoutRowsStaysIdle) {
    Player().GameLevel = 3;
    StartField();
    world.RunSeconds(5.f);
    EXPECT_EQ(Created(), 0);
    EXPECT_FALSE(battle->Generating());
    EXPECT_FALSE(battle->CountingDown());
    EXPECT_EQ(Player().GameLevel, 3);
}

// The unknown group still has to be counted down and removed. If it stayed in the list, the level
// could never run out of groups and never be won.
TEST_F(BattleLevelTest, AGroupOfAnUnknownKindSpawnsNothing) {
    Levels() = {Group(kLevel, 99, 1, 1), Group(kLevel, 1, 1, 1)};
    StartField();
    battle->StartLevel(kLevel);
    world.RunSeconds(1.1f);
    EXPECT_EQ(Created(), 1);
    EXPECT_TRUE(battle->LevelConfigs().empty());
}

}  // namespace

// The loss banner queues behind the boss warning, so the level may already be lost while its
// banner is not yet visible.
TEST_F(BattleLevelTest, TheBossWarningShowsOnceAndLeavesAndALossWaitsForIt) {
    Levels() = {Group(5, 1, 3, 1)};
    Player().GameLevel = 5;
    StartField();
    ASSERT_TRUE(battle->BossComingFx->activeSelf());
    world.RunSeconds(0.5f);
    battle->GameFail();
    EXPECT_FALSE(battle->GameFailFx->activeSelf()) << "waits for the warning";
    EXPECT_TRUE(battle->BossComingFx->activeSelf());
    // Up 0.5 s, so held 0.25 s: what is left of its short hold, then it leaves.
    world.RunSeconds(game::BannerQueue::ShortHoldSeconds - 0.25f + game::BannerQueue::OutSeconds + 0.05f);
    EXPECT_FALSE(battle->BossComingFx->activeSelf()) << "the warning has left";
    EXPECT_TRUE(battle->GameFailFx->activeSelf());
}
