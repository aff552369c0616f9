/*
 * Checks the easing curves, the tweens that drive an object's properties over time, and the press
 * effect of a button. Tests start tweens through the static Tweens functions, step the world in
 * sixtieths of a second and read the animated property directly. Tweens are grouped by target and
 * property: a new one on the same property takes over, others run side by side, and destroying the
 * target drops them. Because tweens, events and the world are static, the fixture clears them
 * between tests.
 */
#include "engine/anim/tween.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/press_feel.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"

using namespace engine;

namespace {

// A sixtieth has no exact binary form, so values read midway are compared within 0.01. End values
// are compared exactly, because a finished tween lands on its target itself and not on a computed
// neighbour.
constexpr float kFrame = 1.f / 60.f;

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        EventSystem::Reset();
        Engine::Install();
    }
    // Callbacks in these tests capture locals by reference, so a tween left over from one test
    // must not run in the next. Clearing also keeps ActiveCount honest.
    void TearDown() override {
        EventSystem::Reset();
        World::Reset();
        Tweens::Clear();
    }
    static GameObject* Make(const char* name) {
        BuildScope scope;
        return GameObject::Create(name);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Step(kFrame);
    }
};

}  // namespace

TEST_F(TweenTest, EveryEasingStartsAtZeroAndEndsAtOne) {
    for (Ease e : kAllEases) {
        EXPECT_EQ(Evaluate(e, 0.f), 0.f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1.f), 1.f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, -3.f), 0.f) << EaseName(e) << " clamps below";
        EXPECT_EQ(Evaluate(e, 7.f), 1.f) << EaseName(e) << " clamps above";
    }
    // Code that applies a curve has to accept values beyond 1. Only the input is clamped, not the
    // result.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.f) << "a back curve overshoots";
    EXPECT_LT(Evaluate(Ease::InQuad, 0.5f), 0.5f);
    EXPECT_GT(Evaluate(Ease::OutQuad, 0.5f), 0.5f);
}

// For each easing: not at the end one frame before the duration, exactly at
// the end on the frame the duration is reached, and still there afterwards.
TEST_F(TweenTest, AMoveReachesItsEndValueAtItsDurationForEachEasing) {
    const glm::vec3 to(300.f, -120.f, 0.f);
    for (Ease e : kAllEases) {
        GameObject* obj = Make("mover");
        obj->transform().localPosition = {10.f, 20.f, 0.f};
        bool done = false;
        Tweens::Move(obj, to, 0.25f, e).OnComplete([&done] { done = true; });
        Frames(14);  // 0.2333 s
        EXPECT_FALSE(done) << EaseName(e);
        EXPECT_NE(obj->transform().localPosition, to) << EaseName(e);
        Frames(1);  // 0.25 s
        EXPECT_TRUE(done) << EaseName(e);
        EXPECT_EQ(obj->transform().localPosition, to) << EaseName(e);
        Frames(5);
        EXPECT_EQ(obj->transform().localPosition, to) << EaseName(e);
        // The completion callback refers to a local of this loop pass, so the target and its
        // tweens go before that local does.
        GameObject::DestroyImmediate(obj);
    }
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, ScaleFadeTintAndNumberEndOnTheirTargets) {
    GameObject* obj = Make("panel");
    Image* image;
    CanvasGroup* group;
    {
        BuildScope scope;
        image = obj->AddComponent<Image>();
        group = obj->AddComponent<CanvasGroup>();
    }
    group->alpha = 0.f;
    std::vector<double> seen;
    Tweens::Scale(obj, glm::vec3(2.f), 0.5f, Ease::OutBack);
    Tweens::Fade(group, 1.f, 0.5f);
    Tweens::Tint(image, {1.f, 0.f, 0.f, 0.5f}, 0.5f, Ease::InOutCubic);
    // Half a second is 30 frames, and the callback gets 30 values: one a frame, with no extra call
    // for the starting 100. The climbing check below holds only while the default easing does not
    // overshoot.
    Tweens::Number(obj, 100, 250, 0.5f, [&seen](double v) { seen.push_back(v); });
    Frames(15);
    EXPECT_GT(group->alpha, 0.f);
    EXPECT_LT(group->alpha, 1.f);
    Frames(15);
    EXPECT_EQ(obj->transform().localScale, glm::vec3(2.f));
    EXPECT_EQ(group->alpha, 1.f);
    EXPECT_EQ(image->color, glm::vec4(1.f, 0.f, 0.f, 0.5f));
    ASSERT_EQ(seen.size(), 30u);
    EXPECT_EQ(seen.back(), 250.0);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]) << "a counter only climbs";
}

// After the 30 frames of delay, 15 more are half of the 0.5 s move. From 50 towards 100 that gives
// 75; had the start been read when Move was called, at 0, it would give 50.
TEST_F(TweenTest, DelayHoldsTheStartValueReadWhenTheTweenBegins) {
    GameObject* obj = Make("late");
    Tweens::Move(obj, {100.f, 0.f, 0.f}, 0.5f, Ease::Linear).SetDelay(0.5f);
    obj->transform().localPosition = {50.f, 0.f, 0.f};  // moved before the delay ends
    Frames(30);
    EXPECT_EQ(obj->transform().localPosition.x, 50.f);
    Frames(15);
    EXPECT_NEAR(obj->transform().localPosition.x, 75.f, 0.01f) << "half way from where it was when it began";
}

TEST_F(TweenTest, GameTimeDrivesTweensAndUnscaledOnesIgnoreThePause) {
    GameObject* a = Make("scaled");
    GameObject* b = Make("unscaled");
    Tweens::Move(a, {60.f, 0.f, 0.f}, 1.f, Ease::Linear);
    Tweens::Move(b, {60.f, 0.f, 0.f}, 1.f, Ease::Linear).SetUnscaled();
    // With game time stopped, 30 frames still count as half a second of real time, which takes the
    // unscaled move to 30 of 60. The scale is static, so it is set back at the end.
    Time::timeScale = 0.f;
    Frames(30);
    EXPECT_EQ(a->transform().localPosition.x, 0.f);
    EXPECT_NEAR(b->transform().localPosition.x, 30.f, 0.01f);
    Time::timeScale = 1.f;
}

// The first scale is replaced after 10 of its 30 frames. Its completion must stay silent through
// the next 40, which is longer than it had left, because it did not reach its target. The 1 s move
// is then only two thirds through and so still running.
TEST_F(TweenTest, ANewTweenOfThePropertyReplacesTheRunningOne) {
    GameObject* obj = Make("twice");
    bool firstDone = false;
    Tweens::Scale(obj, glm::vec3(3.f), 0.5f).OnComplete([&] { firstDone = true; });
    Frames(10);
    Tweens::Scale(obj, glm::vec3(0.5f), 0.2f);
    Tweens::Move(obj, {10.f, 0.f, 0.f}, 1.f);  // another property runs beside it
    Frames(40);
    EXPECT_FALSE(firstDone);
    EXPECT_EQ(obj->transform().localScale, glm::vec3(0.5f));
    EXPECT_TRUE(Tweens::Running(obj)) << "the move goes on";
}

// There are three ways to end a tween early. A plain Kill freezes the property where it is and
// skips the completion; KillAll with true jumps to the target and calls it; destroying the object
// drops the tween without calling it. The 70 frames run past the 1 s length, so a late completion
// would show up in the count.
TEST_F(TweenTest, KillStopsOrCompletesAndADestroyedTargetDropsItsTweens) {
    GameObject* obj = Make("killed");
    int completions = 0;
    TweenId stopped = Tweens::Move(obj, {100.f, 0.f, 0.f}, 1.f).OnComplete([&] { ++completions; }).id();
    Frames(6);
    float where = obj->transform().localPosition.x;
    Tweens::Kill(stopped);
    Frames(6);
    EXPECT_EQ(obj->transform().localPosition.x, where);
    EXPECT_EQ(completions, 0);

    Tweens::Scale(obj, glm::vec3(4.f), 1.f).OnComplete([&] { ++completions; });
    Tweens::KillAll(obj, true);
    EXPECT_EQ(obj->transform().localScale, glm::vec3(4.f));
    EXPECT_EQ(completions, 1);

    Tweens::Move(obj, {0.f, 0.f, 0.f}, 1.f).OnComplete([&] { ++completions; });
    GameObject::DestroyImmediate(obj);
    Frames(70);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

// The callback starts a tween of the same property while tweens are being advanced, so the new one
// must neither disturb that pass nor be taken for the one just ending. Reading exactly 10 on frame
// 6 shows that it has not moved yet, and six frames later it is at 20.
TEST_F(TweenTest, ACompletionMayStartTheNextTweenWhichBeginsNextFrame) {
    GameObject* obj = Make("chain");
    Tweens::Move(obj, {10.f, 0.f, 0.f}, 0.1f, Ease::Linear).OnComplete([obj] {
        Tweens::Move(obj, {20.f, 0.f, 0.f}, 0.1f, Ease::Linear);
    });
    Frames(6);
    EXPECT_EQ(obj->transform().localPosition.x, 10.f);
    Frames(6);
    EXPECT_EQ(obj->transform().localPosition.x, 20.f);
}

// The feel of a button: it sinks under the finger, and is back at its size
// when the release is judged, so a press near its edge still clicks.
TEST_F(TweenTest, AButtonSinksWhilePressedAndClicksWhenReleasedNearItsEdge) {
    GameObject* obj = Make("Btn");
    Button* button;
    {
        BuildScope scope;
        obj->transform().size = {200.f, 100.f};
        obj->AddComponent<Image>();
        button = obj->AddComponent<Button>();
    }
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    // The button is 200 wide around the origin, so its edge is at 100 and the point at 97 is 3
    // inside. At a pressed scale below 0.97 the edge moves in past the point, and a release judged
    // at that size would lose the click.
    const glm::vec2 nearEdge{97.f, 0.f};  // inside at full size, outside at the pressed size
    EventSystem::PointerDown(nearEdge);
    Frames(10);
    EXPECT_FLOAT_EQ(obj->transform().localScale.x, PressFeel::PressedScale);
    EventSystem::PointerUp(nearEdge);
    // The click is checked before another frame runs, so the full size must be back within
    // PointerUp itself and not through the spring-back tween, which plays over the following
    // frames.
    EXPECT_EQ(clicks, 1);
    Frames(5);
    EXPECT_GT(obj->transform().localScale.x, 1.f) << "it swells as it springs back";
    Frames(10);
    EXPECT_EQ(obj->transform().localScale, glm::vec3(1.f));

    button->interactable = false;
    EventSystem::PointerDown({0.f, 0.f});
    Frames(10);
    EventSystem::PointerUp({0.f, 0.f});
    EXPECT_EQ(obj->transform().localScale, glm::vec3(1.f)) << "a disabled button does not give";
}
