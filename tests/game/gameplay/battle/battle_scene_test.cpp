// The battle field on the main scene: where it sits and whole levels played
// with the shipped tables.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/host/host_bridge.h"
#include "game/data/data_hooks.h"
#include "game/data/data_manager.h"
#include "game/foundation/table_manager.h"
#include "game/gameplay/battle/battle_field_layout.h"
#include "game/gameplay/battle/battle_manager.h"
#include "game/gameplay/battle/hero.h"
#include "game/scenes/main_scene.h"
#include "game/scenes/services.h"
#include "hosts/desktop/desktop_host.h"
#include "tests/support/test_world.h"

namespace {

// Builds the main scene on a desktop host and checks the battle field in it, from its layout to
// levels won, lost and paid for. SetUp prepares the host, tables, services and player record, and
// StartMainScene then builds the scene, steps the world once and keeps the BattleManager in
// battle. A test that needs another starting level therefore sets it before StartMainScene. The
// tests move time on by running the world, then read the outcome from the shared player record and
// from the manager's heroes and enemies.
class BattleSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::DataHooks::Reset();
        host = std::make_shared<hosts::DesktopHost>();
        engine::HostBridge::SetHost(host);
        game::TableManager::Init();
        game::BuildServices();
        game::DataManager::Instance()->Init();
        Player().InGuide = false;
    }
    void TearDown() override {
        // The host and the data hooks are global, so both are reset here to keep them out of the
        // next test.
        engine::HostBridge::SetHost(nullptr);
        game::DataHooks::Reset();
    }
    void StartMainScene() {
        {
            // The inner braces end the build scope before the world takes its first step.
            engine::BuildScope scope;
            game::BuildMainScene();
        }
        world.Step();
        battle = game::BattleManager::Instance();
        ASSERT_NE(battle, nullptr);
    }
    static game::PlayerData& Player() { return game::DataManager::Instance()->PlayerData(); }

    testsupport::TestWorld world;
    std::shared_ptr<hosts::DesktopHost> host;
    game::BattleManager* battle = nullptr;
};

TEST_F(BattleSceneTest, TheFieldSitsAboveTheGridWithASlotPerCell) {
    StartMainScene();
    engine::GameObject* field = world.Find("MainCanvas/BattleField");
    ASSERT_NE(field, nullptr);
    // Above the scene's background, beneath the grid and the panels.
    EXPECT_EQ(field->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(world.Find("MainCanvas/Background")->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(battle->HeroList.size(), static_cast<size_t>(game::BattleFieldShape::HeroSlots));
    ASSERT_NE(battle->BigHero, nullptr);
    ASSERT_GE(battle->Roads.size(), 2u);
    // MaxRoadIndex() is itself a waypoint, hence the <= here. The leg loop further down uses <
    // because leg i also reads waypoint i + 1.
    for (int i = 0; i <= battle->MaxRoadIndex(); ++i) {
        glm::vec3 p = battle->RoadPosition(i);
        EXPECT_TRUE(p.y >= 40 && p.y <= 520 && p.x >= -360 && p.x <= 360) << "waypoint " << i;
    }
    // No hero stands on the road.
    std::vector<game::Hero*> heroes = battle->HeroList;
    // heroes is a copy, so adding the big hero leaves the manager's own list alone.
    heroes.push_back(battle->BigHero);
    for (game::Hero* hero : heroes) {
        engine::Transform::Rect r = hero->transform().WorldRect();
        for (int i = 0; i < battle->MaxRoadIndex(); ++i) {
            glm::vec2 a = battle->RoadPosition(i), b = battle->RoadPosition(i + 1);
            // Each leg becomes a box 32 units wider on every side: a leg from (0, 100) to (200,
            // 100) covers (-32, 68) to (232, 132). A slanted leg would count with its whole
            // bounding box.
            glm::vec2 lo = glm::min(a, b) - glm::vec2(32), hi = glm::max(a, b) + glm::vec2(32);
            bool overlaps = r.min.x < hi.x && r.max.x > lo.x && r.min.y < hi.y && r.max.y > lo.y;
            EXPECT_FALSE(overlaps) << hero->gameObject()->name() << " on leg " << i;
        }
    }
}

TEST_F(BattleSceneTest, HeroesOnTheFieldWinLevelsAndEarnFromKills) {
    StartMainScene();
    for (int i = 0; i < game::BattleFieldShape::HeroSlots; ++i) battle->GenerateHero(i, 8);
    int64_t money = Player().Money;
    // The checks below are lower bounds, so changes to the shipped tables may speed up the wins
    // without breaking the test.
    world.RunSeconds(90.f);
    EXPECT_GE(Player().GameLevel, 4);
    EXPECT_GT(Player().Money, money);
}

TEST_F(BattleSceneTest, AnEmptyFieldLosesBackToTheFirstLevelOfTheBlock) {
    Player().GameLevel = 4;
    StartMainScene();
    // With the slots and the big hero hidden, nothing is left to stop the enemies, and the level
    // drops from 4 to 1.
    for (int i = 0; i < game::BattleFieldShape::HeroSlots; ++i) battle->HideHero(i);
    battle->BigHero->Hide();
    bool lost = world.RunUntil([&] { return Player().GameLevel == 1; }, 40.f);
    EXPECT_TRUE(lost);
}

TEST_F(BattleSceneTest, AKillPaysWhenItsFlyingRedPacketReachesTheHub) {
    StartMainScene();
    for (int i = 0; i < game::BattleFieldShape::HeroSlots; ++i) battle->HideHero(i);
    battle->BigHero->Hide();
    // Gives the first enemy time to appear and start moving.
    world.RunSeconds(0.5f);
    ASSERT_FALSE(battle->Enemies().empty());
    game::Enemy* enemy = battle->Enemies()[0];
    ASSERT_EQ(enemy->State(), game::EnemyState::Move);
    int64_t money = Player().Money;
    // Killed directly while all heroes are hidden, so the money compared below comes from this one
    // kill.
    enemy->EnemyCombat()->SetDead();
    world.Step(2);
    EXPECT_EQ(enemy->State(), game::EnemyState::Reset);
    EXPECT_EQ(Player().Money, money) << "the packet is still on its way";
    world.RunSeconds(0.6f);
    // The reward is worked out after the enemy went to Reset, so its level has to outlast its
    // death.
    EXPECT_EQ(Player().Money, money + game::Enemy::KillReward(enemy->Level()));
}

}  // namespace
