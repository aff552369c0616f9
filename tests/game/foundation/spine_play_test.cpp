/*
 * Checks that SpinePlay starts its skeleton's configured animation on first update and that an
 * explicit Play takes over the track. Create builds one object with a SkeletonAnimation,
 * configured first, and a SpinePlay that reaches it through Spine(). The tests then advance the
 * world and read the track's current animation and loop flag.
 */
#include "game/foundation/spine_play.h"

#include <gtest/gtest.h>

#include "engine/anim/skeleton_data.h"
#include "engine/core/world.h"
#include "tests/game/foundation/foundation_fixture.h"

namespace {

class SpinePlayTest : public foundationtest::FoundationTest {
protected:
    SpinePlayTest() {
        // Skeleton data is cached across tests, so it is cleared here and again in the destructor
        // to keep one test's hero.json from serving another.
        engine::SkeletonData::ClearCache();
        WriteAsset("Spine/hero.json", R"({"animations": {"idle": 1.0, "attack": 0.4}})");
    }
    ~SpinePlayTest() override { engine::SkeletonData::ClearCache(); }

    game::SpinePlay* Create(const char* starting, bool loop) {
        engine::BuildScope scope;
        engine::GameObject* obj = engine::GameObject::Create("Hero");
        auto* spine = obj->AddComponent<engine::SkeletonAnimation>();
        spine->skeletonDataPath = "Spine/hero";
        spine->startingAnimation = starting;
        spine->startingLoop = loop;
        return obj->AddComponent<game::SpinePlay>();
    }
};

TEST_F(SpinePlayTest, PlaysTheStartingAnimationWhenFirstUpdated) {
    game::SpinePlay* play = Create("idle", true);
    ASSERT_TRUE(play->Spine());
    // Emptying the tracks first means "idle" can only reappear through an update during Step.
    play->Spine()->ClearTracks();
    world_.Step();
    EXPECT_EQ(play->Spine()->currentAnimation(), "idle");
    EXPECT_TRUE(play->Spine()->currentLoop());
}

TEST_F(SpinePlayTest, NamedPlayReplacesTheTrackWithoutQueueing) {
    game::SpinePlay* play = Create("idle", true);
    world_.Step();
    play->Spine()->AddAnimation(0, "attack", false, 0.5f);
    play->Play("attack", false);
    EXPECT_EQ(play->Spine()->currentAnimation(), "attack");
    EXPECT_FALSE(play->Spine()->currentLoop());
    world_.RunSeconds(1.f);
    EXPECT_EQ(play->Spine()->currentAnimation(), "attack");  // nothing was left queued
}

}  // namespace
