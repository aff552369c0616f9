// The battle field on the main scene: where it sits and whole levels played
// with the shipped tables.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/host/host_bridge.h"
#include "game/data/data_hooks.h"
#include "game/data/data_manager.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/level_tbl.h"
#include "game/gameplay/battle/banner_queue.h"
#include "game/gameplay/battle/battle_field_layout.h"
#include "game/gameplay/battle/battle_manager.h"
#include "game/gameplay/battle/hero.h"
#include "game/gameplay/battle/road_lane.h"
#include "game/gameplay/hub/fx_main_view.h"
#include "game/scenes/main_scene.h"
#include "game/scenes/services.h"
#include "game/ui/ui_manager.h"
#include "hosts/desktop/desktop_host.h"
#include "tests/support/test_world.h"

namespace {

// These tests build the whole main scene on the boot services and a desktop host, then check where
// the battle field's parts lie and play levels in simulated time. A test sets the player and table
// values it needs, calls StartMainScene to build the scene and fetch the battle, then steps the
// world by frames, by seconds or until a condition holds. Outcomes are read from the player
// record, the battle and the UI manager, which are shared singletons, so SetUp and TearDown reset
// the hooks and the host around each test.
class BattleSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::DataHooks::Reset();
        host = std::make_shared<hosts::DesktopHost>();
        engine::HostBridge::SetHost(host);
        game::TableManager::Init();
        game::BuildServices();
        game::DataManager::Instance()->Init();
        // Comes last because Player() goes through the DataManager that the calls above set up.
        Player().InGuide = false;
    }
    void TearDown() override {
        engine::HostBridge::SetHost(nullptr);
        game::DataHooks::Reset();
    }
    // A failed ASSERT in here leaves only this helper, not the test that called it.
    void StartMainScene() {
        {
            // The inner braces end the build scope before the first frame is stepped.
            engine::BuildScope scope;
            game::BuildMainScene();
        }
        world.Step();
        battle = game::BattleManager::Instance();
        ASSERT_NE(battle, nullptr);
    }
    static game::PlayerData& Player() { return game::DataManager::Instance()->PlayerData(); }
    // Level 4 played until won by a full field, the win always bringing a red packet.
    void WinLevelFourWithItsPacket() {
        // A level may span several rows, one for each enemy group, so the loop changes every match
        // instead of stopping at the first.
        for (game::LevelConfig& row : game::TableManager::GetTable<game::LevelTbl>()->list)
            if (row.id == 4) row.redPocektPro = 1.f;
        // Set before the scene is built, so that the battle starts at level 4.
        Player().GameLevel = 4;
        StartMainScene();
        game::UIManager::Instance()->ReturnHome();  // the panel offered on entry
        for (int i = 0; i < game::BattleFieldShape::HeroSlots; ++i) battle->GenerateHero(i, 8);
        // The win shows as GameLevel going from 4 to 5. RunUntil stops at that frame, so callers
        // see the moment the win is recorded, with its banner still to play.
        ASSERT_TRUE(world.RunUntil([&] { return Player().GameLevel == 5; }, 60.f));
    }

    testsupport::TestWorld world;
    std::shared_ptr<hosts::DesktopHost> host;
    // Borrowed from the singleton and null until StartMainScene has run.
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
    // With fewer than two waypoints there would be no leg, and the overlap loop below would pass
    // without checking anything.
    ASSERT_GE(battle->Roads.size(), 2u);
    // MaxRoadIndex is the last valid index, so waypoints run up to and including it. Legs join i
    // to i + 1 and stop one earlier: an index of 3 means four waypoints and three legs.
    for (int i = 0; i <= battle->MaxRoadIndex(); ++i) {
        glm::vec3 p = battle->RoadPosition(i);
        EXPECT_TRUE(p.y >= 40 && p.y <= 520 && p.x >= -360 && p.x <= 360) << "waypoint " << i;
    }
    // No hero stands on the road.
    std::vector<game::Hero*> heroes = battle->HeroList;
    // The vector is a copy, so adding the big hero leaves the battle's own list unchanged.
    heroes.push_back(battle->BigHero);
    for (game::Hero* hero : heroes) {
        engine::Transform::Rect r = hero->transform().WorldRect();
        for (int i = 0; i < battle->MaxRoadIndex(); ++i) {
            glm::vec2 a = battle->RoadPosition(i), b = battle->RoadPosition(i + 1);
            // The leg's bounding box grown by 32 on each side: a leg from (0, 100) to (0, 300)
            // gives (-32, 68) to (32, 332).
            glm::vec2 lo = glm::min(a, b) - glm::vec2(32), hi = glm::max(a, b) + glm::vec2(32);
            // Strict comparisons, so a hero whose edge just touches the box does not count as
            // overlapping.
            bool overlaps = r.min.x < hi.x && r.max.x > lo.x && r.min.y < hi.y && r.max.y > lo.y;
            EXPECT_FALSE(overlaps) << hero->gameObject()->name() << " on leg " << i;
        }
    }
}

// Enemies walk, and show their life bars, clear of the hub's button columns;
// the cloud drifts beneath the road and everything on it.
TEST_F(BattleSceneTest, TheRoadRunsClearOfTheSideButtonsAndTheCloudBeneathIt) {
    StartMainScene();
    // A boss in the outer lane of a side leg, its life bar included.
    game::Enemy* boss = engine::World::Instantiate(battle->BossObj, battle->EnemyContent)->GetComponent<game::Enemy>();
    // The farthest a boss extends sideways from the road's line: the lane offset plus half the
    // life bar. An offset of 20 and a bar 100 wide would give 70.
    float reach = game::RoadLane::LaneWidth + boss->Live->transform().size.x / 2;
    // The boss was needed only for its bar's width.
    engine::GameObject::Destroy(boss->gameObject());
    float leftLeg = battle->RoadPosition(0).x, rightLeg = battle->RoadPosition(2).x;
    for (const char* name : {"SignBtn", "SevenGoalBtn", "TaskBtn", "RouletteBtn", "WinPhoneBtn", "ZhanBuBtn",
                             "WithdrawBtn", "WithdrawvideoBtn", "OnlineRewardBtn", "BossRedPocketBtn",
                             "LevelUpRewardBtn", "TreeBtn"}) {
        engine::GameObject* button = world.Find(name);
        ASSERT_NE(button, nullptr) << name;
        engine::Transform::Rect r = button->transform().WorldRect();
        // World x is 0 at the middle of the screen, so the sign of the centre tells which leg the
        // button must clear.
        bool left = r.center().x < 0;
        if (left)
            EXPECT_LT(r.max.x, leftLeg - reach) << name;
        else
            EXPECT_GT(r.min.x, rightLeg + reach) << name;
    }
    engine::GameObject* field = world.Find("MainCanvas/BattleField");
    engine::GameObject* cloud = world.Find("FX_Cloud");
    ASSERT_NE(cloud, nullptr);
    // Sibling indices compare only under one parent, so the cloud's parent is measured, which the
    // next check proves to be a direct child of the field. A lower index is drawn first, hence
    // beneath.
    int cloudAt = cloud->parent()->transform().GetSiblingIndex();
    EXPECT_EQ(cloud->parent()->parent(), field);
    for (const char* drawnOver : {"RoadPicture", "HeroList", "EnemyContent", "BigHero"})
        EXPECT_LT(cloudAt, field->transform().Find(drawnOver)->transform().GetSiblingIndex()) << drawnOver;
}

TEST_F(BattleSceneTest, TheCloudDriftsRightThenWaitsAtTheLeft) {
    StartMainScene();
    auto* view = world.Find("FxMainView")->GetComponent<game::FxMainView>();
    ASSERT_NE(view, nullptr);
    float x0 = view->FX_Cloud->position().x;
    world.RunSeconds(1.f);
    EXPECT_NEAR(view->FX_Cloud->position().x - x0, 100.f, 3.f);
    ASSERT_TRUE(world.RunUntil([view] { return view->Waiting(); }, 10.f));
    EXPECT_FLOAT_EQ(view->FX_Cloud->position().x, view->Left->position().x);
    // Just short of the 2 s minimum, so the cloud must still be waiting.
    world.RunSeconds(1.9f);
    EXPECT_FLOAT_EQ(view->FX_Cloud->position().x, view->Left->position().x) << "waits at least 2 s";
    // 1.9 s have already passed, so 2.3 s more reach 4.2 s, slightly beyond the longest wait.
    ASSERT_TRUE(world.RunUntil([view] { return !view->Waiting(); }, 2.3f)) << "and at most 4 s";
}

// The red packet of a won level opens once the "level won" banner has played,
// and the next level (a boss level here, with its warning) waits until the
// player has closed it.
TEST_F(BattleSceneTest, AWonLevelsPopupWaitsForTheBannerAndTheNextLevelForThePopup) {
    // Turns a failed ASSERT inside the helper into the end of this test, before battle is used.
    ASSERT_NO_FATAL_FAILURE(WinLevelFourWithItsPacket());
    auto* ui = game::UIManager::Instance();
    EXPECT_EQ(battle->Banners->Current(), battle->GameSuccessFx);
    EXPECT_EQ(ui->CurrentUI(), nullptr) << "not over the banner";
    EXPECT_EQ(ui->HeldPanels(), 1u);

    ASSERT_TRUE(world.RunUntil([&] { return ui->CurrentUI() != nullptr; }, 2.f));
    EXPECT_EQ(ui->CurrentUI()->gameObject()->name(), "ui_getmoney");
    EXPECT_EQ(battle->Banners->Current(), nullptr) << "the banner has played";
    // The popup stays open all this while, so the countdown must hold, with neither boss nor
    // warning appearing.
    world.RunSeconds(5.f);
    EXPECT_TRUE(battle->CountingDown()) << "the boss level waits for the popup";
    EXPECT_TRUE(battle->BossList().empty() && battle->Banners->Current() == nullptr);

    ui->ReturnHome();
    world.Step(2);
    EXPECT_FALSE(battle->CountingDown());
    EXPECT_EQ(battle->Banners->Current(), battle->BossComingFx) << "its warning is seen";
}

// A popup the game would open over a panel the player opened meanwhile is
// left out, as it would have been, and holds up no level.
TEST_F(BattleSceneTest, AHeldPopupIsNotOpenedOverThePlayersPanel) {
    ASSERT_NO_FATAL_FAILURE(WinLevelFourWithItsPacket());
    auto* ui = game::UIManager::Instance();
    ASSERT_EQ(ui->HeldPanels(), 1u);
    // Opened while the red packet is still held back by the banner.
    ui->ShowUI("ui_task");
    world.RunSeconds(game::BannerQueue::TotalSeconds);
    EXPECT_EQ(ui->HeldPanels(), 0u);
    EXPECT_EQ(ui->CurrentUI()->gameObject()->name(), "ui_task");
    // A depth of 1 shows the packet was dropped, not stacked beneath the task panel.
    EXPECT_EQ(ui->StackDepth(), 1u);
    EXPECT_TRUE(world.RunUntil([&] { return !battle->CountingDown(); }, 2.f)) << "the next level starts";
}

TEST_F(BattleSceneTest, HeroesOnTheFieldWinLevelsAndEarnFromKills) {
    StartMainScene();
    for (int i = 0; i < game::BattleFieldShape::HeroSlots; ++i) battle->GenerateHero(i, 8);
    int64_t money = Player().Money;
    world.RunSeconds(90.f);
    EXPECT_GE(Player().GameLevel, 4);
    EXPECT_GT(Player().Money, money);
}

TEST_F(BattleSceneTest, AnEmptyFieldLosesBackToTheFirstLevelOfTheBlock) {
    Player().GameLevel = 4;
    StartMainScene();
    for (int i = 0; i < game::BattleFieldShape::HeroSlots; ++i) battle->HideHero(i);
    // The big hero is not part of HeroList, so it has to be hidden separately for the field to be
    // empty.
    battle->BigHero->Hide();
    bool lost = world.RunUntil([&] { return Player().GameLevel == 1; }, 40.f);
    EXPECT_TRUE(lost);
}

TEST_F(BattleSceneTest, AKillPaysWhenItsFlyingRedPacketReachesTheHub) {
    StartMainScene();
    // With no hero to shoot, the kill made by hand below is the only one that can pay.
    for (int i = 0; i < game::BattleFieldShape::HeroSlots; ++i) battle->HideHero(i);
    battle->BigHero->Hide();
    // Gives the first enemy time to spawn and start walking.
    world.RunSeconds(0.5f);
    ASSERT_FALSE(battle->Enemies().empty());
    game::Enemy* enemy = battle->Enemies()[0];
    ASSERT_EQ(enemy->State(), game::EnemyState::Move);
    int64_t money = Player().Money;
    enemy->EnemyCombat()->SetDead();
    // Two frames are enough for the enemy to be reset, but not for its packet to arrive.
    world.Step(2);
    EXPECT_EQ(enemy->State(), game::EnemyState::Reset);
    EXPECT_EQ(Player().Money, money) << "the packet is still on its way";
    world.RunSeconds(0.6f);
    // An exact sum, so a reward paid twice would fail as well as one not paid.
    EXPECT_EQ(Player().Money, money + game::Enemy::KillReward(enemy->Level()));
}

}  // namespace
