// Heroes: slots wired to the grid's calls, their look, target choice,
// shooting, shot sounds, turning and the hit values.
#include <cmath>

#include "engine/audio/audio_source.h"
#include "game/foundation/audio_manager.h"
#include "game/foundation/tables/research_value_tbl.h"
#include "game/foundation/utils.h"
#include "tests/game/gameplay/battle/battle_fixture.h"

using namespace battletest;
using game::EnemyState;
using game::HeroState;

namespace {

// Each test edits hero rows or the player record first, then builds the field with StartField,
// puts heroes in slots through the battle manager and steps the world so that they pick targets
// and shoot. Results are read from the hero's state, the sound log and the bullet pool, where
// Flying counts the bullets still in flight. Table edits come before GenerateHero, and a test that
// changes a row later generates the hero again. The hit value tests skip shooting and strike a
// bare Combat target directly.
class BattleHeroTest : public BattleFixture {
protected:
    int Flying() const {
        int n = 0;
        for (game::Bullet* b : pool->Bullets()) n += b->State() == game::BulletState::Fly;
        return n;
    }
};

TEST_F(BattleHeroTest, GridCallsPlaceLevelUpAndHideTheHeroOfACell) {
    StartField();
    battle->GenerateHero(0, 1);
    battle->GenerateHero(1, 3);
    game::Hero* skeletal = HeroSlot(0);
    game::Hero* flat = HeroSlot(1);
    EXPECT_TRUE(skeletal->gameObject()->activeSelf());
    EXPECT_EQ(skeletal->State(), HeroState::Idle);
    EXPECT_FALSE(skeletal->Big());

    // hero_1 has a skeleton, hero_3 only its sprite.
    ASSERT_TRUE(skeletal->jiaoseSpine->valid());
    EXPECT_EQ(skeletal->jiaoseSpine->skeletonData()->name, "hero_1_SkeletonData");
    EXPECT_TRUE(skeletal->jiaoseSpine->gameObject()->activeSelf());
    EXPECT_FALSE(skeletal->bottomGObj->activeSelf());
    EXPECT_FALSE(flat->jiaoseSpine->gameObject()->activeSelf());
    EXPECT_TRUE(flat->bottomGObj->activeSelf());
    EXPECT_EQ(flat->Image->sprite, "hero_3");

    // Level 3 to 4 crosses from the sprite look to the skeleton look, so one call has to swap both
    // objects, the skeleton on and the sprite's holder off, besides raising the level.
    battle->LevelUpHero(1);
    EXPECT_EQ(flat->Level(), 4);
    EXPECT_EQ(flat->jiaoseSpine->skeletonData()->name, "hero_4_SkeletonData")
        << "level 4 wears a skeleton";
    EXPECT_FALSE(flat->bottomGObj->activeSelf());
    // The attack value is the row's attack times its attack speed, cut to a whole number rather
    // than rounded. The expected value repeats the float product so that both sides lose the same
    // fraction.
    EXPECT_EQ(flat->HeroCombat()->Attack(),
              static_cast<int64_t>(static_cast<float>(HeroRow(4).Attack) * HeroRow(4).AttackSpeed));

    battle->HideHero(0);
    EXPECT_FALSE(skeletal->gameObject()->activeSelf());
    EXPECT_EQ(skeletal->State(), HeroState::Hide);

    battle->GenerateBigHero(6);
    EXPECT_TRUE(battle->BigHero->gameObject()->activeSelf());
    EXPECT_TRUE(battle->BigHero->Big());
    EXPECT_EQ(battle->BigHero->Level(), 6);

    battle->GenerateHero(99, 1);  // no such slot: logged, nothing else
    EXPECT_TRUE(world.log().Contains("no hero slot 99"));
}

TEST_F(BattleHeroTest, EqualDistanceGoesToTheNormalEnemyFirstAndBossesOnlyWhenStrictlyNearer) {
    StartField();
    game::Enemy* a = Walking({100, 300});
    game::Enemy* b = Walking({-100, 300});
    game::Enemy* boss = Walking({0, 400}, 6);
    // Walking steps the world once per spawn, so the earlier enemies have moved on by now. Both go
    // back to exactly 100 units from the hero point, the same distance as the boss, or the tie
    // would not be a tie.
    a->transform().SetPosition(glm::vec2(100, 300));
    b->transform().SetPosition(glm::vec2(-100, 300));
    glm::vec3 hero{0, 300, 0};
    EXPECT_EQ(battle->GetTargetEnemy(hero), a) << "the earlier of two at the same distance";
    // The boss is now 99.5 away against 100 for the others, and that half unit is enough. Below, b
    // at 99 takes the choice back.
    boss->transform().SetPosition(glm::vec2(0, 399.5f));
    EXPECT_EQ(battle->GetTargetEnemy(hero), boss);
    b->transform().SetPosition(glm::vec2(-99, 300));
    EXPECT_EQ(battle->GetTargetEnemy(hero), b);

    // Only walking enemies count.
    b->RecoverState();
    a->RecoverState();
    boss->RecoverState();
    EXPECT_EQ(battle->GetTargetEnemy(hero), nullptr);
}

TEST_F(BattleHeroTest, ATargetDyingBetweenShotsCostsASoundAndTheNextTargetIsShotAtOnce) {
    HeroRow(1).AttackSpeed = 0.5f;
    StartField();
    game::Enemy* near = Walking({-200, 300});
    game::Enemy* far = Walking({-280, 460});
    // Spawning the second enemy let this one walk for a frame, so it is put back. From slot 0 at
    // (-150, 400) it is about 112 away and the far one about 143, which settles who is shot first.
    near->transform().SetPosition(glm::vec2(-200, 300));
    battle->GenerateHero(0, 1);
    game::Hero* hero = HeroSlot(0);
    world.Step();
    ASSERT_EQ(hero->State(), HeroState::Attack);
    EXPECT_EQ(hero->Target(), near);
    EXPECT_EQ(Count(*sounds, "attack"), 1);
    EXPECT_EQ(Flying(), 1);

    // The target dies while the hero waits for its next shot. That shot still plays its sound but
    // only sends the hero back to Idle, and the new target is taken a frame later without another
    // full wait.
    near->EnemyCombat()->SetDead();
    bool shotAgain = world.RunUntil([&] { return Count(*sounds, "attack") == 2; }, 1.f);
    ASSERT_TRUE(shotAgain);
    EXPECT_EQ(hero->State(), HeroState::Idle);
    // Zero also means that the first bullet has stopped flying by now, so the single bullet
    // counted below must come from the shot at the new target.
    EXPECT_EQ(Flying(), 0) << "no projectile at a dead target";
    world.Step();
    EXPECT_EQ(Count(*sounds, "attack"), 3) << "the next target is shot in the next frame";
    EXPECT_EQ(hero->Target(), far);
    EXPECT_EQ(hero->State(), HeroState::Attack);
    EXPECT_EQ(Flying(), 1);
}

// The limit is on sounds, not on shots: all seven bullets must fly although one of them stays
// silent. The enemy is placed before the heroes exist, so they all first act in the same step.
TEST_F(BattleHeroTest, SevenHeroesFiringInOneFrameMakeSixSounds) {
    StartField();
    Walking({0, 470});
    for (int i = 0; i < 7; ++i) battle->GenerateHero(i, 1);
    world.Step();
    EXPECT_EQ(Flying(), 7);
    EXPECT_EQ(Count(*sounds, "attack"), game::BattleManager::AttackAudioCount);
}

// Switching effects off sets the volume of the existing sources to 0, and a shot played meanwhile
// never reaches the log. It is not caught up later either: after switching back on, one call gives
// a count of one.
TEST_F(BattleHeroTest, TheEffectSwitchSilencesTheShotSources) {
    StartField();
    game::AudioManager::Instance()->ChangeSoundEffectStates(false);
    for (engine::AudioSource* source : battle->AttackAudios()) EXPECT_EQ(source->volume, 0.f);
    battle->PlayAttackAudio();
    EXPECT_EQ(Count(*sounds, "attack"), 0);
    game::AudioManager::Instance()->ChangeSoundEffectStates(true);
    for (engine::AudioSource* source : battle->AttackAudios()) EXPECT_EQ(source->volume, 1.f);
    battle->PlayAttackAudio();
    EXPECT_EQ(Count(*sounds, "attack"), 1);
}

TEST_F(BattleHeroTest, HitValuesWithTheResearchBonuses) {
    HeroRow(1).Attack = 100;
    HeroRow(1).AttackSpeed = 0.8f;
    HeroRow(1).Critical = 0;
    // Per-level gains 5 (attack) and 5 (critical damage): levels 5 and 10 give 0.25 and 0.5.
    Player().ResearshList = {{1, 5}, {3, 10}};
    StartField();
    battle->GenerateHero(0, 1);
    game::Combat* hero = HeroSlot(0)->HeroCombat();
    // 100 x 0.8 = 80. The research bonus is not part of this value; it comes in when a hit is
    // worked out.
    EXPECT_EQ(hero->Attack(), 80);

    game::Combat target;
    target.Init(game::UnitConfig{0, 1000, 0});
    game::HitInfo normal = target.Hit(*hero);
    EXPECT_FALSE(normal.IsCritical);
    // 80 x (1 + 0.25) = 100.
    EXPECT_EQ(normal.Damage, 100.f);
    EXPECT_EQ(target.Health(), 900);

    // The slot is generated again after the row changes. The hero pointer taken earlier is still
    // used, so the slot must keep its Combat object across GenerateHero.
    HeroRow(1).Critical = 100;
    battle->GenerateHero(0, 1);
    game::HitInfo critical = target.Hit(*hero);
    EXPECT_TRUE(critical.IsCritical);
    // A critical hit doubles the damage and adds the critical bonus to the factor: 100 x (2 + 0.5)
    // = 250. Health goes from 900 to 650, which is 0.65 of the full 1000.
    EXPECT_EQ(critical.Damage, 250.f);
    EXPECT_EQ(target.Health(), 650);
    EXPECT_TRUE(target.IsHurt());
    EXPECT_FLOAT_EQ(target.GetLife(), 0.65f);
}

TEST_F(BattleHeroTest, CriticalChanceResearchAddsPercentagePoints) {
    // The research value is a fraction of one (level x per-level value / 100);
    // the hero's own chance is in percent.
    EXPECT_FLOAT_EQ(game::Combat::CriticalChance(5, 0.1f), 15.f);
    EXPECT_FLOAT_EQ(game::Combat::CriticalChance(5, 0.f), 5.f);

    // A hero without a chance of its own, with 10 levels of 10 points each:
    // every hit is critical.
    Rows<game::ResearchValueTbl>().at(0).CritProb = 10.f;
    Player().ResearshList = {{2, 10}};
    HeroRow(1).Critical = 0;
    StartField();
    battle->GenerateHero(0, 1);
    game::Combat* hero = HeroSlot(0)->HeroCombat();
    game::Combat target;
    target.Init(game::UnitConfig{0, 1000000, 0});
    // At a chance of 100 and, further down, of 0 percent the roll has only one possible outcome,
    // so the repeated hits give the same result on every run.
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(target.Hit(*hero).IsCritical) << "hit " << i;

    // Without the research the same hero never strikes critically.
    Player().ResearshList.clear();
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(target.Hit(*hero).IsCritical) << "hit " << i;
}

// A normal hit rounds attack x (1 + attack bonus) with halves going to the even number. A critical
// hit multiplies by 2 + critical bonus and rounds up. The last row checks that an exact product of
// 20 is not pushed to 21.
TEST_F(BattleHeroTest, DamageRoundsTheBaseToEvenAndTheCriticalProductUp) {
    struct Case {
        int64_t attack;
        bool critical;
        float attackBonus, criticalBonus;
        int64_t damage;
    } cases[] = {
        {3, false, 0.5f, 0, 4},  // 4.5 -> 4
        {5, false, 0.5f, 0, 8},  // 7.5 -> 8
        {3, true, 0, 0.1f, 7},   // 2.1 x 3 = 6.3 -> 7
        {0, false, 0, 0, 1},     // at least 1
        {10, true, 0, 0, 20},
    };
    for (auto c : cases)
        EXPECT_EQ(game::Combat::Damage(c.attack, c.critical, c.attackBonus, c.criticalBonus),
                  c.damage)
            << c.attack << (c.critical ? " critical" : "");
}

TEST_F(BattleHeroTest, TheHeroTurnsTowardsItsTargetAndAimsItsMuzzle) {
    StartField();
    battle->GenerateHero(0, 1);  // at (-150, 400)
    game::Hero* hero = HeroSlot(0);
    game::Enemy* enemy = Walking({-290, 300});
    enemy->transform().SetPosition(glm::vec2(-290, 300));
    world.Step();
    ASSERT_EQ(hero->Target(), enemy);
    EXPECT_EQ(hero->transform().localEulerAngles.y, 180.f) << "faces left";
    ASSERT_NE(hero->Fire, nullptr);
    glm::vec2 muzzle = At(hero->Fire->gameObject());
    float wanted = game::Utils::Angle(muzzle, At(enemy->gameObject()));
    float aimed = game::WorldXAngle(hero->Fire->transform());
    // The remainder folds the difference into -180 to 180, so angles such as 359 and 1 count as 2
    // degrees apart and not 358.
    EXPECT_NEAR(std::remainder(aimed - wanted, 360.f), 0.f, 2.f);

    // The enemy crosses to the right: the next shot turns the hero back.
    bool turned = world.RunUntil(
        [&] {
            // The enemy keeps walking, so it is put back on the right side at each check until the
            // hero has turned.
            enemy->transform().SetPosition(glm::vec2(100, 300));
            return hero->transform().localEulerAngles.y == 0.f;
        },
        2.f);
    EXPECT_TRUE(turned);
}

// GenerateHero must leave the slot hidden when the table has no row for the level, instead of
// showing a hero without values.
TEST_F(BattleHeroTest, AHeroLevelWithoutARowIsNotShown) {
    StartField();
    battle->GenerateHero(0, 500);
    EXPECT_FALSE(HeroSlot(0)->gameObject()->activeSelf());
    EXPECT_EQ(HeroSlot(0)->State(), HeroState::Hide);
}

}  // namespace
