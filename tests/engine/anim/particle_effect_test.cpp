/*
 * Checks the playback clock of ParticleEffect: when emission ends, when the last particles are
 * gone, and how play, stop and hiding pass through an object tree. Each test builds its effects
 * through Make, steps the world by eighths of a second and compares isPlaying, which covers the
 * emission, with IsAlive, which also covers particles still in the air.
 */
#include "engine/anim/particle_effect.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

constexpr float kStep = 0.125f;

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }

    // The fields are set before the scope closes and wakes the effect; set any later, playOnAwake
    // would miss its moment. The caller gets an effect that is already playing if it asked for
    // that.
    static ParticleEffect* Make(GameObject* parent, float duration, bool loop, bool playOnAwake) {
        BuildScope scope;
        auto* p = GameObject::Create("fx", parent)->AddComponent<ParticleEffect>();
        p->duration = duration;
        p->loop = loop;
        p->playOnAwake = playOnAwake;
        return p;
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) World::Step(kStep);
    }
};

}  // namespace

TEST_F(ParticleTest, StopsPlayingAfterItsDurationUnlessLooping) {
    auto* once = Make(nullptr, 0.5f, false, true);
    auto* looped = Make(nullptr, 0.5f, true, true);
    EXPECT_TRUE(once->isPlaying()) << "play on awake";
    Steps(3);
    EXPECT_TRUE(once->isPlaying());
    Steps(1);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_FALSE(once->IsAlive());
    // Twelve steps in all make 1.5 s, exactly three loops of 0.5 s, so the looped clock reads 0
    // again.
    Steps(8);
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_FLOAT_EQ(looped->time(), 0.f);
    looped->Stop();
    EXPECT_FALSE(looped->isPlaying());
}

// Play on a running effect leaves its clock at 0.25 s, so repeated calls do not hold it at the
// start. Only after the end does Play rewind.
TEST_F(ParticleTest, PlayWhilePlayingGoesOnAndPlayAfterTheEndRestarts) {
    auto* p = Make(nullptr, 0.5f, false, false);
    EXPECT_FALSE(p->isPlaying());
    p->Play();
    Steps(2);
    p->Play();
    EXPECT_FLOAT_EQ(p->time(), 0.25f);
    Steps(2);
    EXPECT_FALSE(p->isPlaying());
    p->Play();
    EXPECT_TRUE(p->isPlaying());
    EXPECT_FLOAT_EQ(p->time(), 0.f);
}

// Emission stops at 0.25 s and a particle born then lives 0.5 s more, so the effect is alive at
// 0.625 s and gone at 0.75 s. Stop ends only the emission; Clear is needed to drop what is in the
// air.
TEST_F(ParticleTest, ParticlesOutliveTheEmissionUntilCleared) {
    auto* p = Make(nullptr, 0.25f, false, true);
    p->startLifetime = 0.5f;
    Steps(2);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->IsAlive());
    Steps(3);
    EXPECT_TRUE(p->IsAlive());
    Steps(1);
    EXPECT_FALSE(p->IsAlive());

    p->Play();
    p->Stop();
    EXPECT_TRUE(p->IsAlive());
    p->Clear();
    EXPECT_FALSE(p->IsAlive());
}

TEST_F(ParticleTest, PlayReachesChildEffectsAndHidingStopsThem) {
    auto* root = Make(nullptr, 1.f, false, false);
    auto* child = Make(root->gameObject(), 1.f, false, false);
    root->Play();
    EXPECT_TRUE(child->isPlaying());
    // Passing false limits Stop to this one effect. Hiding the root, in contrast, both stops the
    // child and removes its particles.
    root->Stop(false);
    EXPECT_TRUE(child->isPlaying());
    root->gameObject()->SetActive(false);
    EXPECT_FALSE(child->isPlaying());
    EXPECT_FALSE(child->IsAlive());
}

TEST_F(ParticleTest, ShowingAgainReplaysAPlayOnAwakeEffect) {
    auto* p = Make(nullptr, 0.25f, false, true);
    Steps(4);
    EXPECT_FALSE(p->isPlaying());
    p->gameObject()->SetActive(false);
    p->gameObject()->SetActive(true);
    EXPECT_TRUE(p->isPlaying());
}

TEST_F(ParticleTest, FollowsGameTimeUnlessUnscaled) {
    auto* game = Make(nullptr, 0.5f, false, true);
    auto* real = Make(nullptr, 0.5f, false, true);
    real->useUnscaledTime = true;
    Time::timeScale = 0.f;
    Steps(4);
    EXPECT_TRUE(game->isPlaying());
    EXPECT_FALSE(real->isPlaying());
}
