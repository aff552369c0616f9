/*
 * Checks how named states and clips advance on two components, Animator and LegacyAnimation, when
 * the world is stepped by hand. A test adds states with a length in seconds, plays one, then steps
 * the world and reads the clock back, which Animator gives as a fraction of the state's length and
 * LegacyAnimation in seconds. The two differ at the end of a non-looping run: Animator keeps its
 * state and counts on past 1, while LegacyAnimation stops playing. The world and the time scale
 * are static, so the fixture resets the world around each test.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/legacy_animation.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/sys/log.h"

using namespace engine;

namespace {

// Steps of a power-of-two fraction of a second add up exactly.
constexpr float kStep = 0.125f;

void StepFrames(int frames, float dt = kStep) {
    for (int i = 0; i < frames; ++i) World::Step(dt);
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
};

}  // namespace

// At 0.125 s a step, two steps of a 0.5 s state give 0.5, four give 1 and six give 1.5. The name
// stays current after the end, so IsPlaying, not CurrentState, tells whether a state still runs.
TEST_F(AnimatorTest, NonLoopingStateGrowsPastOneAndReportsTheEndOnce) {
    auto* a = GameObject::Create("JumpMoney")->AddComponent<Animator>();
    a->AddState("fx_ui_ty_9p", 0.5f, false);
    std::vector<std::string> finished;
    a->onFinished = [&](const std::string& s) { finished.push_back(s); };
    a->Play("fx_ui_ty_9p");
    EXPECT_EQ(a->CurrentState(), "fx_ui_ty_9p");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.f);

    StepFrames(2);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f);
    EXPECT_TRUE(a->IsPlaying("fx_ui_ty_9p"));
    StepFrames(2);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 1.f);
    EXPECT_FALSE(a->IsPlaying("fx_ui_ty_9p"));
    StepFrames(2);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 1.5f) << "a finished state keeps counting";
    EXPECT_EQ(finished, std::vector<std::string>{"fx_ui_ty_9p"});
    EXPECT_EQ(a->CurrentState(), "fx_ui_ty_9p");
}

// 0.625 s of a 0.5 s state is 1.25 lengths, and the whole loop is dropped to leave 0.25. Code that
// waits for onFinished would wait forever on a looping state.
TEST_F(AnimatorTest, LoopingStateWrapsAndNeverFinishes) {
    auto* a = GameObject::Create("o")->AddComponent<Animator>();
    a->AddState("hero", 0.5f, true);
    int finished = 0;
    a->onFinished = [&](const std::string&) { ++finished; };
    a->Play("hero");
    StepFrames(5);  // 0.625 s
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.25f);
    EXPECT_TRUE(a->IsPlaying("hero"));
    EXPECT_EQ(finished, 0);
}

// Replaying the current state rewinds it from 0.5 to 0. The failed Play must leave the clock alone
// too: it still reads 0.25 s of 1 s afterwards. The log has to name both the state and the object,
// so that the message leads to the faulty caller.
TEST_F(AnimatorTest, PlayRestartsAndUnknownStateIsLoggedWithoutChangingTheState) {
    ScopedLogCapture log;
    auto* a = GameObject::Create("Cell")->AddComponent<Animator>();
    a->AddState("fx_ui_heti1", 1.f);
    a->Play("fx_ui_heti1");
    StepFrames(4);
    a->Play("fx_ui_heti1");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.f);
    StepFrames(2);
    a->Play("missing");
    EXPECT_TRUE(log->ContainsError("missing"));
    EXPECT_TRUE(log->ContainsError("Cell"));
    EXPECT_EQ(a->CurrentState(), "fx_ui_heti1");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.25f);
}

TEST_F(AnimatorTest, SpeedAndTimeScaleApplyUnlessUnscaled) {
    auto* scaled = GameObject::Create("a")->AddComponent<Animator>();
    auto* real = GameObject::Create("b")->AddComponent<Animator>();
    for (auto* a : {scaled, real}) {
        a->AddState("s", 4.f);
        a->Play("s");
    }
    scaled->speed = 2.f;
    real->unscaledTime = true;
    Time::timeScale = 0.5f;
    StepFrames(8);                                     // 1 s real, 0.5 s game
    EXPECT_FLOAT_EQ(scaled->normalizedTime(), 0.25f);  // 0.5 s x 2 of 4 s
    EXPECT_FLOAT_EQ(real->normalizedTime(), 0.25f);    // 1 s of 4 s
}

// The animator is woken when the BuildScope closes, so defaultState must be set inside it to be
// started without a Play call. The clock holds at 0.5 through four hidden steps, and showing the
// object restarts the state instead of resuming it.
TEST_F(AnimatorTest, DefaultStateRestartsEachTimeTheObjectIsShown) {
    GameObject* o;
    Animator* a;
    {
        BuildScope scope;
        o = GameObject::Create("Hero");
        a = o->AddComponent<Animator>();
        a->AddState("hero", 1.f);
        a->defaultState = "hero";
    }
    EXPECT_EQ(a->CurrentState(), "hero");
    StepFrames(4);
    o->SetActive(false);
    StepFrames(4);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f) << "a hidden animator does not advance";
    o->SetActive(true);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.f);
}

// The 0.25 s state ends on the second step and its handler switches state in the middle of the
// update. The third step then puts the new state at 0.125 of its 1 s, so the handler's choice is
// not overwritten when the update goes on.
TEST_F(AnimatorTest, FinishedCallbackMayPlayTheNextState) {
    auto* a = GameObject::Create("o")->AddComponent<Animator>();
    a->AddState("in", 0.25f);
    a->AddState("idle", 1.f, true);
    a->onFinished = [a](const std::string& s) {
        if (s == "in") a->Play("idle");
    };
    a->Play("in");
    StepFrames(3);
    EXPECT_EQ(a->CurrentState(), "idle");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.125f);
}

TEST_F(AnimatorTest, LegacyClipStopsPlayingAtItsLength) {
    auto* anim = GameObject::Create("HurtNum")->AddComponent<LegacyAnimation>();
    anim->AddClip("hurtNum1", 0.5f);
    anim->AddClip("spin", 0.25f, true);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_TRUE(anim->Play("hurtNum1"));
    StepFrames(3);
    EXPECT_TRUE(anim->IsPlaying("hurtNum1"));
    EXPECT_FALSE(anim->IsPlaying("spin"));
    StepFrames(1);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(anim->IsPlaying());

    anim->Play("hurtNum1");  // a second hit restarts it
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_FLOAT_EQ(anim->time(), 0.f);

    // Nine steps are 1.125 s, four and a half rounds of the 0.25 s clip, so only Stop ends it.
    anim->Play("spin");
    StepFrames(9);
    EXPECT_TRUE(anim->IsPlaying("spin"));
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
}

// Play reports failure through its return value as well as the log, and the lookup fails before
// the running clip is touched.
TEST_F(AnimatorTest, LegacyUnknownClipIsLoggedAndTheCurrentOneGoesOn) {
    ScopedLogCapture log;
    auto* anim = GameObject::Create("Panel")->AddComponent<LegacyAnimation>();
    anim->AddClip("popBack", 0.5f);
    anim->Play("popBack");
    EXPECT_FALSE(anim->Play("CriHurt"));
    EXPECT_TRUE(log->ContainsError("CriHurt"));
    EXPECT_TRUE(anim->IsPlaying("popBack"));
}

TEST_F(AnimatorTest, LegacyDefaultClipPlaysAutomaticallyWhenShown) {
    GameObject* o;
    LegacyAnimation* anim;
    {
        BuildScope scope;
        o = GameObject::Create("Panel");
        anim = o->AddComponent<LegacyAnimation>();
        anim->AddClip("popIn", 0.25f);
        anim->clip = "popIn";
    }
    EXPECT_TRUE(anim->IsPlaying("popIn"));
    StepFrames(2);
    EXPECT_FALSE(anim->isPlaying());
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_TRUE(anim->IsPlaying("popIn"));
}
