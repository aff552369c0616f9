// Enemies: values from the tables, the walk along the road, aiming, drawing
// order, death and the kill reward, the end of the road.
#include <algorithm>

#include "game/data/seven_goal_data.h"
#include "game/foundation/tables/task_tbl.h"
#include "game/gameplay/battle/road_lane.h"
#include "game/ui/tips_view.h"
#include "tests/game/gameplay/battle/battle_fixture.h"

using namespace battletest;
using game::Enemy;
using game::EnemyState;
using Direction = game::Enemy::MoveDirection;

namespace {

class BattleEnemyTest : public BattleFixture {
protected:
    // Every kill task advances by one per kill: the furthest of them.
    static int KillTaskCount() {
        // Tasks without a config are skipped, and with no kill task the result stays 0.
        int n = 0;
        for (const auto& task : Player().TaskData.Tasks)
            if (task.Config() &&
                task.Config()->taskType == static_cast<int>(game::ETaskType::KillEnemy))
                n = std::max(n, task.Count);
        return n;
    }
    // A Combat of its own, with only the attack set, so a test can call Hit without placing a
    // hero.
    static game::Combat Attacker(int64_t attack) {
        game::Combat c;
        c.Init(game::UnitConfig{attack, 0, 0});
        return c;
    }
};

TEST_F(BattleEnemyTest, HealthAndSpeedComeFromTheEnemyRowAndTheHeroRowOfItsLevel) {
    // The health is the product of baseHealth, the hero row's Attack and healthRadio: 2.5 * 100 *
    // 3 = 750. The speed is moveSpeed in units of 70 per second: 1.2 * 70 = 84.
    EnemyRow(1).baseHealth = 2.5f;
    EnemyRow(1).moveSpeed = 1.2f;
    EnemyRow(1).healthRadio = 3;
    HeroRow(5).Attack = 100;
    StartField();
    Enemy* enemy = Spawn(1, 5);
    EXPECT_EQ(enemy->EnemyCombat()->MaxHealth(), 750);
    EXPECT_EQ(enemy->EnemyCombat()->Health(), 750);
    EXPECT_EQ(enemy->EnemyCombat()->Attack(), 0);
    EXPECT_FLOAT_EQ(enemy->MoveSpeed(), 84.f);
    EXPECT_EQ(enemy->Level(), 5);
    // The index is that of the waypoint being walked to: the enemy stands on 0 and heads for 1.
    EXPECT_EQ(enemy->PositionIndex(), 1);
    EXPECT_EQ(At(enemy->gameObject()), glm::vec2(battle->RoadPosition(0)));

    // Levels past the hero table take its last row.
    Enemy* deep = Spawn(1, 200);
    // Row 72 is the last one, so level 200 reads it. The product is formed in float and its
    // fraction dropped.
    EXPECT_EQ(deep->EnemyCombat()->MaxHealth(),
              static_cast<int64_t>(2.5f * static_cast<float>(HeroRow(72).Attack) * 3.f));
}

TEST_F(BattleEnemyTest, KillRewardGrowsWithTheLevelUpToTheMaximum) {
    struct Case {
        const char* coe;
        const char* max;
        int level;
        int64_t reward;
    } cases[] = {{"10", "2000", 12, 110},
                 {"10", "100", 12, 100},
                 {"10", "2000", 4, 50},
                 {"2.5", "2000", 5, 20}};
    for (auto c : cases) {
        // Both settings are text and are written again for every case; KillReward follows them at
        // once and needs no enemy. In the second case the 110 of level 12 is cut to the maximum of
        // 100.
        SetConfig("LevelRewardCoe", c.coe);
        SetConfig("LevelRewardMax", c.max);
        EXPECT_EQ(Enemy::KillReward(c.level), c.reward)
            << c.coe << " " << c.max << " level " << c.level;
    }
}

TEST_F(BattleEnemyTest, AnEnemyHitToZeroDiesInItsNextMoveStepAndPaysWhenItsPacketArrives) {
    SetConfig("LevelRewardCoe", "10");
    SetConfig("LevelRewardMax", "2000");
    // 0.1 * 10 * 1 gives a health of 1, so a single hit with attack 1 brings it to exactly zero.
    EnemyRow(1).baseHealth = 0.1f;
    EnemyRow(1).healthRadio = 1;
    HeroRow(12).Attack = 10;
    StartField();
    Enemy* enemy = Walking({-235, 200}, 1, 12);
    Enemy* other = Walking({-235, 100}, 2, 1);  // keeps the level from being won
    ASSERT_EQ(enemy->EnemyCombat()->Health(), 1);
    // Money and task counts are compared with these starting values, since the player may already
    // have some.
    int64_t money = Player().Money;
    int kills = KillTaskCount();

    game::Combat hero = Attacker(1);
    enemy->EnemyCombat()->Hit(hero);
    EXPECT_EQ(enemy->EnemyCombat()->Health(), 0);
    EXPECT_EQ(enemy->State(), EnemyState::Move) << "not dead in the frame of the hit";
    // The hit only lowers the health. This step turns the enemy to Dead without paying; the next
    // one pays, saves, counts the kill and puts the enemy back to Reset.
    world.Step();
    EXPECT_EQ(enemy->State(), EnemyState::Dead);
    EXPECT_EQ(Player().Money, money);
    world.Step();
    EXPECT_EQ(enemy->State(), EnemyState::Reset);
    EXPECT_FALSE(enemy->gameObject()->activeSelf());
    EXPECT_EQ(Player().Money, money + 110) << "level 12 pays 110 at the coefficient 10";
    EXPECT_EQ(Saved().Money, money + 110);
    EXPECT_EQ(KillTaskCount(), kills + 1);
    EXPECT_EQ(other->State(), EnemyState::Move);
    EXPECT_FALSE(battle->Vectory());
}

TEST_F(BattleEnemyTest, AimingTreatsASmallHorizontalOffsetAsNone) {
    StartField();
    // An offset of 0.05 or 0.1 counts as none, so the vertical part decides. At 0.2 the horizontal
    // part wins, even against 20 units of height. The turn is 0 for Right and Up, and 180 for Left
    // and Down.
    struct Case {
        glm::vec2 next;
        Direction direction;
        float turn;
    } cases[] = {{{0.05f, -20}, Direction::Down, 180},
                 {{-0.1f, -20}, Direction::Down, 180},
                 {{0.2f, -20}, Direction::Right, 0},
                 {{-0.2f, 20}, Direction::Left, 180},
                 {{0.f, 20}, Direction::Up, 0}};
    for (auto c : cases) {
        glm::vec2 start{0, 300};
        // An enemy spawns on the first waypoint and aims at the second, so only those two matter
        // here; the other three just complete the road.
        SetRoad({start, start + c.next, {200, 300}, {200, 100}, {0, 100}});
        Enemy* enemy = Spawn();
        EXPECT_EQ(enemy->Direction(), c.direction) << c.next.x << ", " << c.next.y;
        EXPECT_EQ(enemy->SpineRoot->transform().localEulerAngles.y, c.turn);
        EXPECT_EQ(enemy->Die->transform().localEulerAngles.y, c.turn);
    }
}

TEST_F(BattleEnemyTest, EnemiesWalkTheRoadAlongTheAxesAndLoseTheLevelAtItsEnd) {
    Player().GameLevel = 9;
    StartField();
    Enemy* enemy = Spawn();
    // Takes a direction only while the enemy walks and only when it differs from the last, so the
    // list holds the turns in order.
    std::vector<Direction> walked;
    bool arrived = world.RunUntil(
        [&] {
            bool moving = enemy->State() == EnemyState::Move;
            if (moving && (walked.empty() || walked.back() != enemy->Direction()))
                walked.push_back(enemy->Direction());
            glm::vec2 p = At(enemy->gameObject());
            EXPECT_TRUE(p.x >= -236 && p.x <= 236 && p.y >= 49 && p.y <= 471) << p.x << ", " << p.y;
            return enemy->State() == EnemyState::Reset;
        },
        40.f);
    ASSERT_TRUE(arrived);
    EXPECT_EQ(walked, (std::vector<Direction>{Direction::Up, Direction::Right, Direction::Down,
                                              Direction::Left}));
    // Losing at level 9 leads to level 6; the test with the short road starts at 3 and ends at 1,
    // not at 0.
    EXPECT_EQ(Player().GameLevel, 6);
    EXPECT_TRUE(battle->GameFailFx->activeSelf());
    EXPECT_EQ(At(enemy->gameObject()), glm::vec2(battle->RoadPosition(0)))
        << "back at the spawn point";
}

TEST_F(BattleEnemyTest, ARoadOfTwoWaypointsEndsAfterOneLeg) {
    Player().GameLevel = 3;
    StartField();
    // Cuts the road down to two waypoints before SetRoad places them, so the first leg is also the
    // last.
    KeepWaypoints(2);
    SetRoad({{0, 100}, {140, 100}});
    Enemy* enemy = Spawn();
    EXPECT_EQ(enemy->Direction(), Direction::Right);
    // The leg takes 140 / 70 = 2 s, so after 1.9 s the enemy is still walking to waypoint 1. The
    // further 0.2 s carry it past the end, which loses the level.
    world.RunSeconds(1.9f);  // 140 units at 70 per second
    EXPECT_EQ(enemy->PositionIndex(), 1);
    world.RunSeconds(0.2f);
    EXPECT_EQ(enemy->State(), EnemyState::Reset);
    EXPECT_EQ(Player().GameLevel, 1);
}

TEST_F(BattleEnemyTest, AFasterEnemyWalkingUpBehindASlowerOneBringsItToTheFront) {
    EnemyRow(1).moveSpeed = 1.0f;
    EnemyRow(2).moveSpeed = 1.3f;
    StartField();
    Enemy* fast = Walking({-235, 195}, 2);
    Enemy* slow = Walking({-235, 200}, 1);
    // Sets the gap to exactly 5 units again, whatever happened while the second enemy was placed.
    fast->transform().SetPosition(glm::vec2(-235, 195));
    ASSERT_EQ(fast->Direction(), Direction::Up);
    // A higher sibling index is drawn later and so on top. The faster one has it at first, which
    // makes the swap in the next step visible.
    ASSERT_LT(slow->transform().GetSiblingIndex(), fast->transform().GetSiblingIndex());
    world.Step();
    EXPECT_GT(slow->transform().GetSiblingIndex(), fast->transform().GetSiblingIndex());

    // Apart by more than the close distance nothing changes.
    fast->transform().SetPosition(glm::vec2(-235, 150));
    // The gap is now about 50 units. The index is read again because the step before has just
    // changed it.
    int slowIndex = slow->transform().GetSiblingIndex();
    world.Step();
    EXPECT_EQ(slow->transform().GetSiblingIndex(), slowIndex);
}

// The neighbour an enemy keeps its drawing order with: the nearest other
// walking normal enemy going its way, nearer than the close distance; the
// first spawned on a tie. Standing still (speed 0) keeps the places exact.
TEST_F(BattleEnemyTest, TheClosestEnemyIsTheNearestOtherWalkerGoingThatWayWithinTheCloseDistance) {
    EnemyRow(1).moveSpeed = 0.f;
    StartField();
    // Measured from me at 200, near and tieLater are both 6 away on opposite sides, farther is 8
    // and outside is 11. The one at 201 would be the nearest, but it does not walk.
    Enemy* me = Walking({-235, 200});
    Enemy* near = Walking({-235, 206});
    Enemy* tieLater = Walking({-235, 194});
    Enemy* farther = Walking({-235, 208});
    Enemy* outside = Walking({-235, 189});
    Enemy* resting = Walking({-235, 201});
    resting->RecoverState();
    // Puts it back in place after the reset, so that its state alone rules it out and not its
    // distance.
    resting->transform().SetPosition(glm::vec2(-235, 201));
    world.Step();
    const Direction way = me->Direction();
    ASSERT_EQ(way, Direction::Up);

    EXPECT_EQ(battle->GetClosestEnemy(me, way), near);
    // The distances are the same, but none of the others walks down.
    EXPECT_EQ(battle->GetClosestEnemy(me, Direction::Down), nullptr);
    EXPECT_EQ(battle->GetClosestEnemy(outside, way), tieLater);   // 5 units, the rest farther
    // From 208, near is 2 units away and me is 8.
    EXPECT_EQ(battle->GetClosestEnemy(farther, way), near);

    // A move within the frame counts at once: the caller is read where it stands.
    me->transform().SetPosition(glm::vec2(-235, 190));
    // From 190, outside at 189 is 1 unit away and tieLater at 194 is 4. From 170 the nearest
    // walker is 19 units away, which is too far.
    EXPECT_EQ(battle->GetClosestEnemy(me, way), outside);
    me->transform().SetPosition(glm::vec2(-235, 170));
    EXPECT_EQ(battle->GetClosestEnemy(me, way), nullptr);

    // Once nothing is within the distance but the removed one, there is none.
    near->RecoverState();
    tieLater->RecoverState();
    farther->RecoverState();
    outside->RecoverState();
    me->transform().SetPosition(glm::vec2(-235, 200));
    world.Step();
    EXPECT_EQ(battle->GetClosestEnemy(me, way), nullptr);
}

TEST_F(BattleEnemyTest, APooledEnemyTakesTheLookOfItsNewKind) {
    StartField();
    Enemy* enemy = Spawn(1);  // enemy_1 has a skeleton
    world.Step();
    ASSERT_TRUE(enemy->jiaoseSpine->valid());
    EXPECT_TRUE(enemy->jiaoseSpine->gameObject()->activeSelf());
    EXPECT_EQ(enemy->jiaoseSpine->currentAnimation(), "idle");
    EXPECT_EQ(enemy->Image->sprite, "enemy_1");
    // Puts the enemy back into the pool, so the next spawn has to reuse it.
    enemy->RecoverState();

    ASSERT_EQ(Spawn(2), enemy) << "the pooled enemy is reused";
    world.Step();
    EXPECT_EQ(enemy->State(), EnemyState::Move);
    // Whatever the first kind had set must be replaced: the sprite changes, and the skeleton
    // object is switched off so that it cannot show over the new picture.
    EXPECT_EQ(enemy->Image->sprite, "enemy_2");
    EXPECT_FALSE(enemy->jiaoseSpine->gameObject()->activeSelf()) << "no leftover skeleton";
    EXPECT_TRUE(enemy->Live->activeSelf());
}

TEST_F(BattleEnemyTest, TheLifeBarFollowsHealth) {
    StartField();
    Enemy* enemy = Walking({-235, 200});
    // A quarter of the full health in whole units, so the enemy survives and roughly three
    // quarters of the bar remain.
    game::Combat hero = Attacker(enemy->EnemyCombat()->MaxHealth() / 4);
    enemy->EnemyCombat()->Hit(hero);
    // The bar takes the new health in the next step. Its width is Max times the share of health
    // left.
    world.Step();
    float full = enemy->Bar->Max;
    EXPECT_NEAR(enemy->Bar->LifeBar->transform().size.x, full * enemy->EnemyCombat()->GetLife(),
                0.01f);
    EXPECT_LT(enemy->Bar->LifeBar->transform().size.x, full);
}

}  // namespace

// Enemies spawned one after another at the same point are drawn in three
// lanes across the road, side by side rather than on top of one another;
// where they are (and so the walk) stays on the road's middle.
TEST_F(BattleEnemyTest, NeighboursAreDrawnInLanesAcrossTheRoadWithoutLeavingIt) {
    StartField();
    std::vector<Enemy*> enemies;
    // All three are still on the spawn point when they are checked, so only the lane offset can
    // set them apart.
    for (int i = 0; i < 3; ++i) enemies.push_back(Spawn(1, 1));
    std::vector<float> drawnX;
    for (Enemy* e : enemies) {
        EXPECT_EQ(At(e->gameObject()), glm::vec2(battle->RoadPosition(0)));
        // Die carries the lane offset, while the enemy's own position stays on the middle of the
        // road.
        drawnX.push_back(e->Die->transform().position().x);
        EXPECT_EQ(e->Direction(), Direction::Up);
    }
    // Each pair is compared, because three enemies need three different lanes.
    EXPECT_NE(drawnX[0], drawnX[1]);
    EXPECT_NE(drawnX[1], drawnX[2]);
    EXPECT_NE(drawnX[0], drawnX[2]);
    for (float x : drawnX) EXPECT_LE(std::abs(x - battle->RoadPosition(0).x), game::RoadLane::LaneWidth + 0.01f);

    // Past the first corner, walking right, the lanes lie across the road the other way.
    Enemy* outer = nullptr;
    // Lane 0 is the middle and has no offset, so an enemy from another lane is needed to see which
    // way the offset points.
    for (Enemy* e : enemies)
        if (e->gameObject()->GetComponent<game::RoadLane>()->Lane != 0) outer = e;
    ASSERT_NE(outer, nullptr);
    world.RunUntil([&] { return outer->Direction() == Direction::Right; }, 20.f);
    // The offset swings round over TurnSeconds after the corner; the extra 0.1 s lets it settle
    // before the exact comparison.
    world.RunSeconds(game::RoadLane::TurnSeconds + 0.1f);
    glm::vec2 drawn = outer->Die->transform().position(), at = At(outer->gameObject());
    // Walking right, the offset lies in y alone and is a full LaneWidth; its sign depends on the
    // lane.
    EXPECT_FLOAT_EQ(drawn.x, at.x);
    EXPECT_FLOAT_EQ(std::abs(drawn.y - at.y), game::RoadLane::LaneWidth);
}
