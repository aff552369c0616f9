// Projectiles and damage numbers: flight, arrival, the hit effect, the pool's
// reuse and clean-up, and the queues of numbers on each enemy.
#include "engine/anim/legacy_animation.h"
#include "game/gameplay/battle/battle_field_layout.h"
#include "game/gameplay/battle/hurt_num.h"
#include "tests/game/gameplay/battle/battle_fixture.h"

using namespace battletest;
using game::Bullet;
using game::BulletState;
using game::EnemyState;

namespace {

// Keeps one target and one shooter for a test. SetUpShot has to run before Launch and HitPoint,
// which use both pointers unchecked.
class BattleBulletTest : public BattleFixture {
protected:
    // A standing enemy (speed 0) and a hidden shooter that does not fire by itself.
    void SetUpShot() {
        // The rows are changed before anything spawns, so the target and the shooter start with
        // these values. Without criticals a hit takes exactly the hero's attack and its number
        // goes to the normal queue.
        EnemyRow(1).moveSpeed = 0;
        HeroRow(1).Critical = 0;
        StartField();
        target = Walking({0, 300});
        battle->GenerateHero(0, 1);
        shooter = HeroSlot(0);
        shooter->Hide();
    }
    Bullet* Launch(int type, float speed = 1.f, bool big = false) {
        Bullet* bullet = pool->GenerateBullet(type);
        // Not an ASSERT, because those return without a value and so work only in void functions.
        // The check on the next line keeps a null bullet from being used.
        EXPECT_NE(bullet, nullptr);
        if (bullet) bullet->Init(shooter, target, speed, big);
        return bullet;
    }
    glm::vec2 HitPoint() const { return At(target->HitTrans); }
    // Adds each active flag as 0 or 1. Both queues are filled before any hit, so their sizes say
    // nothing about what is on show.
    int ShownNumbers() const {
        int n = 0;
        for (auto* queue : {&target->HurtNums(), &target->CriHurtNums()})
            for (game::HurtNum* num : *queue) n += num->gameObject()->activeSelf();
        return n;
    }

    game::Enemy* target = nullptr;
    game::Hero* shooter = nullptr;
};

TEST_F(BattleBulletTest, AProjectileArrivesInTheFrameItsStepCoversTheDistance) {
    SetUpShot();
    int64_t health = target->EnemyCombat()->Health();
    // Init multiplies the type's own speed of 900 by this factor, which gives 500 units per
    // second, or 8.33 in a frame of 1/60 s.
    Bullet* bullet = Launch(0, 500.f / 900.f);
    ASSERT_NEAR(bullet->CurrentSpeed(), 500.f, 0.01f);

    // 9 units are more than one step, so the projectile is still flying with 0.67 left. The 5
    // units set further down are less than a step, so it arrives and is put exactly on the hit
    // point.
    bullet->transform().SetPosition(HitPoint() + glm::vec2(9, 0));
    world.Step();  // a step of 8.33 units
    EXPECT_EQ(bullet->State(), BulletState::Fly);
    EXPECT_NEAR(glm::distance(At(bullet->gameObject()), HitPoint()), 9.f - 500.f / 60.f, 0.01f);

    bullet->transform().SetPosition(HitPoint() + glm::vec2(5, 0));
    world.Step();
    EXPECT_EQ(bullet->State(), BulletState::Explode);
    EXPECT_EQ(At(bullet->gameObject()), HitPoint());
    int64_t damage = health - target->EnemyCombat()->Health();
    EXPECT_EQ(damage, shooter->HeroCombat()->Attack());
    EXPECT_FALSE(bullet->BulletObj->activeSelf());
    EXPECT_TRUE(bullet->Hit->activeSelf());
    ASSERT_EQ(ShownNumbers(), 1);
    // The number used last sits at the back of its queue.
    game::HurtNum* number = target->HurtNums().back();
    EXPECT_EQ(number->HurtText->text, std::to_string(damage));
    EXPECT_EQ(number->transform().localPosition,
              target->HitTrans->transform().localPosition + glm::vec3(0, 50, 0));

    // Long enough for the hit effect and the number's clip to end, after which the projectile is
    // hidden and the target's hit count is back at 0.
    world.RunSeconds(1.05f);
    EXPECT_EQ(bullet->State(), BulletState::Over);
    EXPECT_FALSE(bullet->gameObject()->activeSelf());
    EXPECT_EQ(target->HitCount(), 0);
    EXPECT_EQ(ShownNumbers(), 0) << "the number leaves when its clip ends";
}

TEST_F(BattleBulletTest, AProjectileWhoseTargetDiesOnTheWayFinishesWithoutAHit) {
    SetUpShot();
    Bullet* bullet = Launch(0);
    // At full speed a step is 900 / 60 = 15 units, so from 200 away the projectile is still on its
    // way when the target dies.
    bullet->transform().SetPosition(HitPoint() + glm::vec2(200, 0));
    world.Step();
    // Marks the target dead without a hit, so a number on show could only come from the
    // projectile.
    target->EnemyCombat()->SetDead();
    world.Step();
    EXPECT_EQ(bullet->State(), BulletState::Over);
    EXPECT_EQ(ShownNumbers(), 0);
    EXPECT_FALSE(bullet->Hit->activeSelf());
    // The state turns to Over in one step and the object is hidden in the next.
    world.Step();
    EXPECT_FALSE(bullet->gameObject()->activeSelf());
}

TEST_F(BattleBulletTest, TwoHitsWithinASecondShowOneHitEffect) {
    SetUpShot();
    Bullet* first = Launch(0);
    Bullet* second = Launch(0);
    ASSERT_NE(first, second);
    int64_t health = target->EnemyCombat()->Health();
    // Both stand on the hit point, so they arrive in the same step.
    for (Bullet* b : {first, second}) b->transform().SetPosition(HitPoint());
    world.Step();
    EXPECT_EQ(target->EnemyCombat()->Health(), health - 2 * shooter->HeroCombat()->Attack());
    EXPECT_EQ(ShownNumbers(), 2);
    // Damage and numbers come once per projectile, but the effect is shared: two hits leave the
    // count at 1.
    EXPECT_EQ(target->HitCount(), 1);
    // Unequal flags mean exactly one effect is active; the test leaves open which of the two it
    // is.
    EXPECT_NE(first->Hit->activeSelf(), second->Hit->activeSelf()) << "only one effect shows";
    world.RunSeconds(1.05f);
    EXPECT_EQ(target->HitCount(), 0);
}

TEST_F(BattleBulletTest, TheSixthNormalNumberReusesTheFirst) {
    SetUpShot();
    // Remembers the front of each queue now, because the order changes with use.
    game::HurtNum* first = target->HurtNums().front();
    game::HurtNum* firstCritical = target->CriHurtNums().front();
    ASSERT_EQ(target->HurtNums().size(), 5u);
    ASSERT_EQ(target->CriHurtNums().size(), 2u);
    // Five numbers use each object once and bring the first back to the front, so the sixth takes
    // it and moves it to the back again.
    for (int i = 1; i <= 5; ++i) target->CreateHurtNum(i, {0, 0, 0}, false);
    // Lets the clip advance, so that a time of 0 after the reuse proves a restart.
    world.RunSeconds(0.3f);
    EXPECT_EQ(first->HurtText->text, "1");
    target->CreateHurtNum(6, {0, 0, 0}, false);
    EXPECT_EQ(first->HurtText->text, "6");
    EXPECT_EQ(first->HurtAnimation->time(), 0.f) << "its animation starts over";
    EXPECT_EQ(target->HurtNums().back(), first);

    // Two objects serve three critical hits: 1000 goes to the first, 2000 to the second and 3000
    // to the first again, shown as 3.0K.
    for (int i = 1; i <= 3; ++i) target->CreateHurtNum(1000 * i, {0, 0, 0}, true);
    EXPECT_EQ(firstCritical->HurtText->text, "暴击 3.0K");
    EXPECT_EQ(firstCritical->HurtAnimation->currentClip(), "CriHurt");
    EXPECT_TRUE(firstCritical->GetCri());
    EXPECT_FALSE(first->GetCri());

    target->HideAllHurtNum();
    EXPECT_EQ(ShownNumbers(), 0);
}

TEST_F(BattleBulletTest, ALossStopsEveryProjectileBeforeItHits) {
    SetUpShot();
    std::vector<Bullet*> bullets = {Launch(0), Launch(1), Launch(2)};
    // Placed 150 units away, so that the hits are still to come when the level is lost.
    for (Bullet* b : bullets) b->transform().SetPosition(HitPoint() + glm::vec2(0, 150));
    world.Step();
    // The projectiles are over as soon as this call returns, but their objects stay active until
    // the next step.
    battle->GameFail();
    for (Bullet* b : bullets) EXPECT_TRUE(b->IsOver());
    world.Step();
    for (Bullet* b : bullets) EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(target->State(), EnemyState::Reset);
    EXPECT_EQ(ShownNumbers(), 0);
}

TEST_F(BattleBulletTest, ThePoolHandsOutTheLastFinishedProjectileOfTheType) {
    SetUpShot();
    Bullet* a = Launch(0);
    Bullet* b = Launch(0);
    Bullet* line = Launch(2);
    EXPECT_NE(a, b);
    // Stopping marks all three as over and the step hides them, which frees them for reuse.
    pool->StopAllBullet();
    world.Step();
    EXPECT_EQ(pool->GenerateBullet(0), b);
    EXPECT_EQ(pool->GenerateBullet(2), line);
    // An unknown type gives null and adds nothing, so the pool still holds three projectiles.
    EXPECT_EQ(pool->GenerateBullet(7), nullptr);
    EXPECT_EQ(pool->Bullets().size(), 3u);

    // A reused projectile takes its speed and scale from the new Init. The big flag enlarges x and
    // y by half and leaves z at 1.
    line->Init(shooter, target, 1.f, true);
    EXPECT_EQ(line->CurrentSpeed(), game::LineBullet::LineSpeed);
    EXPECT_EQ(line->BulletObj->transform().localScale, glm::vec3(1.5f, 1.5f, 1.f))
        << "the big hero's";
    a->Init(shooter, target, 2.f, false);
    EXPECT_EQ(a->CurrentSpeed(), 2.f * a->Speed);
    EXPECT_EQ(a->BulletObj->transform().localScale, glm::vec3(1.f));
}

TEST_F(BattleBulletTest, ProjectilesIdleForAMinuteAreDestroyedAtTheMinuteCheck) {
    SetUpShot();
    Bullet* old = Launch(0);
    old->SetBulletOver();
    world.Step();
    world.clock().Advance(30);  // idle for half a minute already when the game time starts to count
    // The clock and the run together make old idle for about 80 s, yet the check at 60 s of game
    // time is still to come. A projectile finished now will have been idle for about 10 s by then,
    // so it must survive.
    world.RunSeconds(50.f);
    Bullet* recent = Launch(1);
    recent->SetBulletOver();
    bool checked = world.RunUntil([&] { return pool->Bullets().size() < 2; }, 11.f);
    ASSERT_TRUE(checked);
    ASSERT_EQ(pool->Bullets().size(), 1u);
    EXPECT_EQ(pool->Bullets()[0], recent) << "idle for seconds only";
}

}  // namespace

// An enemy at the field's top or side edge shows its damage numbers inside the
// field (not cut off by its edge), rising from where they appear; the number
// object itself stays where the hit put it.
TEST_F(BattleBulletTest, DamageNumbersStayInsideTheFieldAndRise) {
    StartField();
    engine::GameObject* field = engine::GameObject::Find("BattleField");
    engine::Transform::Rect inside = field->transform().WorldRect();
    const glm::vec2 edges[] = {
        {0.f, inside.max.y - 10.f}, {inside.min.x + 5.f, 300.f}, {inside.max.x - 5.f, 300.f}};
    for (glm::vec2 at : edges) {
        game::Enemy* enemy = Walking(at);
        enemy->CreateHurtNum(123, enemy->HitTrans->transform().localPosition, false);
        game::HurtNum* number = enemy->HurtNums().back();
        world.Step();
        float risen = number->HurtText->transform().position().y;
        engine::Transform::Rect r = number->HurtText->transform().WorldRect();
        EXPECT_GE(r.min.x, inside.min.x - 0.01f) << at.x;
        EXPECT_LE(r.max.x, inside.max.x + 0.01f) << at.x;
        EXPECT_LE(r.max.y, inside.max.y + 0.01f) << at.y;
        EXPECT_EQ(number->transform().localPosition,
                  enemy->HitTrans->transform().localPosition + glm::vec3(0, 50, 0));
        if (at.y < 400.f) {
            world.Step(20);
            EXPECT_GT(number->HurtText->transform().position().y, risen) << "it rises";
        }
        enemy->RecoverState();
    }
}

// Hits in quick succession write their numbers side by side, not over each other.
TEST_F(BattleBulletTest, NumbersOfQuickHitsDoNotCoverEachOther) {
    SetUpShot();
    glm::vec3 at = target->HitTrans->transform().localPosition;
    for (int64_t damage : {15, 13, 11}) {
        target->CreateHurtNum(damage, at, false);
        world.Step();
    }
    ASSERT_EQ(ShownNumbers(), 3);
    std::vector<engine::Transform::Rect> rects;
    for (game::HurtNum* num : target->HurtNums())
        if (num->gameObject()->activeSelf())
            rects.push_back(num->HurtText->transform().WorldRect());
    ASSERT_EQ(rects.size(), 3u);
    // Each number's ink (about two digits of 24 units) against the others' boxes' centres.
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            glm::vec2 apart = glm::abs(rects[i].center() - rects[j].center());
            EXPECT_TRUE(apart.x >= 24.f || apart.y >= 24.f)
                << i << " and " << j << " are " << apart.x << ", " << apart.y << " apart";
        }
}

// Two enemies side by side hit in quick succession: every number shown keeps
// clear of every other one, whichever enemy it belongs to, and a number with
// no free place left is not shown at all.
TEST_F(BattleBulletTest, NumbersOfNeighbouringEnemiesNeverCoverEachOther) {
    StartField();
    // In the middle of the field, and on the left leg, where numbers put to
    // the left are moved back out from under the button column.
    for (float x : {-20.f, game::BattleRoad()[0].x - 13.f}) {
        game::Enemy* a = Walking({x, 300});
        game::Enemy* b = Walking({x + 12.f, 300});
        for (int i = 0; i < 14; ++i) {
            game::Enemy* hit = i % 2 ? b : a;
            hit->CreateHurtNum(100 + i, hit->HitTrans->transform().localPosition, i % 5 == 4);
            world.Step();
        }
        std::vector<engine::Transform::Rect> shown;
        for (game::Enemy* enemy : {a, b})
            for (auto* queue : {&enemy->HurtNums(), &enemy->CriHurtNums()})
                for (game::HurtNum* num : *queue)
                    if (num->Live()) shown.push_back(num->Span());
        EXPECT_GE(shown.size(), 6u);
        EXPECT_LT(shown.size(), 14u) << "the field around the hits has no room for all";
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const auto &p = shown[i], &q = shown[j];
                EXPECT_FALSE(p.min.x < q.max.x && p.max.x > q.min.x && p.min.y < q.max.y &&
                             p.max.y > q.min.y)
                    << i << " covers " << j << " at " << x;
            }
        a->RecoverState();
        b->RecoverState();
        world.RunSeconds(1.f);
    }
}
