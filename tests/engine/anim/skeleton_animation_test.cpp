/*
 * Checks SkeletonAnimation and the SkeletonData it plays, from loading an asset by path to the
 * completion events of its track. Make builds a component inside a BuildScope, which loads the
 * asset on waking, and can hook up a list that records each completed animation. The tests then
 * set or queue animations, step the world by eighths of a second and compare that list with the
 * current animation and time. Assets come from a fixture directory through the static resource
 * root and a cache shared between loads, so both are put back after each test.
 */
#include "engine/anim/skeleton_animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/skeleton_data.h"
#include "engine/core/world.h"
#include "engine/io/resources.h"
#include "engine/sys/log.h"

using namespace engine;

namespace {

constexpr float kStep = 0.125f;
constexpr const char* kHero = "skeletons/hero1_SkeletonData";

class SkeletonTest : public ::testing::Test {
protected:
    // The cache is keyed by path, not by root, so an asset loaded under the old root could be
    // handed out for the same path here. That is why it is cleared after the root changes, and
    // again in TearDown once the old root is back.
    void SetUp() override {
        World::Reset();
        oldRoot_ = Resources::Root();
        Resources::SetRoot(TEST_FIXTURES_DIR);
        SkeletonData::ClearCache();
    }
    void TearDown() override {
        World::Reset();
        Resources::SetRoot(oldRoot_);
        SkeletonData::ClearCache();
    }

    // A skeleton made the way a scene builder makes one: fields set, then woken.
    SkeletonAnimation* Make(const std::string& path,
                            std::vector<std::string>* completions = nullptr) {
        BuildScope scope;
        auto* s = GameObject::Create("jiaoseSpine")->AddComponent<SkeletonAnimation>();
        s->skeletonDataPath = path;
        if (completions)
            s->Complete.push_back(
                [completions](const std::string& a) { completions->push_back(a); });
        return s;
    }

    static void Steps(int n) {
        for (int i = 0; i < n; ++i) World::Step(kStep);
    }

    std::string oldRoot_;
};

}  // namespace

// Loading the same path again returns the same object, so skeletons share their data. The chosen
// skin belongs to the component, and FindAnimation yields the length in seconds.
TEST_F(SkeletonTest, LoadsTheAssetWithItsSkinsAnimationsAndSprite) {
    auto* s = Make(kHero);
    ASSERT_TRUE(s->valid());
    const SkeletonData* d = s->skeletonData();
    EXPECT_EQ(d->name, "hero1_SkeletonData");
    EXPECT_EQ(s->sprite(), "hero1");
    EXPECT_EQ(s->skin(), "default");
    EXPECT_TRUE(s->HasAnimation("idle"));
    EXPECT_FALSE(s->HasAnimation("run"));
    EXPECT_EQ(d->FindAnimation("attack"), 0.25f);
    EXPECT_EQ(SkeletonData::Load(kHero).get(), d) << "loaded once per path";
    EXPECT_TRUE(s->SetSkin("pear_yellow"));
    EXPECT_EQ(s->skin(), "pear_yellow");
}

// The 0.5 s animation completes on the fourth step. The twelve steps after it would hold three
// more completions if the end were tested without remembering that it had been reported.
TEST_F(SkeletonTest, NonLoopingAnimationCompletesOnceAtItsEnd) {
    std::vector<std::string> done;
    auto* s = Make(kHero, &done);
    TrackEntry e = s->SetAnimation(0, "idle", false);  // 0.5 s
    ASSERT_TRUE(e);
    EXPECT_EQ(e.animationName, "idle");
    Steps(3);
    EXPECT_TRUE(done.empty());
    Steps(1);
    EXPECT_EQ(done, std::vector<std::string>{"idle"});
    Steps(12);
    EXPECT_EQ(done.size(), 1u) << "a finished animation holds its last frame silently";
    EXPECT_EQ(s->currentAnimation(), "idle");
    EXPECT_TRUE(s->GetCurrent().IsComplete());
}

TEST_F(SkeletonTest, LoopingAnimationCompletesAtEveryLoopEnd) {
    std::vector<std::string> done;
    auto* s = Make(kHero, &done);
    s->SetAnimation(0, "idle", true);
    Steps(3);
    EXPECT_EQ(done.size(), 0u);
    Steps(1);
    EXPECT_EQ(done.size(), 1u);
    Steps(12);  // 2 s in all: four loops
    EXPECT_EQ(done, std::vector<std::string>(4, "idle"));
    EXPECT_TRUE(s->currentLoop());
    EXPECT_FLOAT_EQ(s->time(), 0.f);
    Steps(1);
    EXPECT_FLOAT_EQ(s->time(), 0.125f);
}

TEST_F(SkeletonTest, SettingAnAnimationRestartsItAndTimeScaleSlowsIt) {
    std::vector<std::string> done;
    auto* s = Make(kHero, &done);
    s->SetAnimation(0, "idle", false);
    Steps(3);
    s->SetAnimation(0, "idle", false);
    Steps(3);
    EXPECT_TRUE(done.empty()) << "the restarted animation is 0.375 s in";
    s->timeScale = 0.5f;
    Steps(1);
    EXPECT_TRUE(done.empty());
    Steps(1);
    EXPECT_EQ(done.size(), 1u);
}

// The queued entry's delay of 0.25 s is the length of the animation before it. The switch happens
// in the same step as the completion, so the looping one is at 0.125 s a step later and completes
// after four. ClearTracks silences the loop as well.
TEST_F(SkeletonTest, QueuedAnimationFollowsTheEndOfTheCurrentOne) {
    std::vector<std::string> done;
    auto* s = Make(kHero, &done);
    s->SetAnimation(0, "attack", false);  // 0.25 s
    TrackEntry queued = s->AddAnimation(0, "idle", true);
    EXPECT_FLOAT_EQ(queued.delay, 0.25f);
    Steps(2);
    EXPECT_EQ(done, std::vector<std::string>{"attack"});
    EXPECT_EQ(s->currentAnimation(), "idle");
    Steps(1);
    EXPECT_FLOAT_EQ(s->time(), 0.125f);
    Steps(3);
    EXPECT_EQ(done, (std::vector<std::string>{"attack", "idle"}));
    s->ClearTracks();
    EXPECT_EQ(s->currentAnimation(), "");
    Steps(8);
    EXPECT_EQ(done.size(), 2u);
}

TEST_F(SkeletonTest, CompletionHandlerMayReplaceTheAnimation) {
    // A muzzle flash hides itself when its animation ends; others switch
    // animation from the handler. Neither may fire twice or skip a beat.
    std::vector<std::string> done;
    auto* s = Make(kHero, &done);
    // This handler runs after the recording one that Make added, and replaces the track entry
    // while its completion is still being reported. The new animation must start at 0 and take its
    // full four steps, untouched by the step that ended the old one.
    s->Complete.push_back([s](const std::string& a) {
        if (a == "attack") s->SetAnimation(0, "idle", true);
    });
    s->SetAnimation(0, "attack", false);
    Steps(2);
    EXPECT_EQ(done, std::vector<std::string>{"attack"});
    EXPECT_EQ(s->currentAnimation(), "idle");
    EXPECT_FLOAT_EQ(s->time(), 0.f);
    Steps(4);
    EXPECT_EQ(done, (std::vector<std::string>{"attack", "idle"}));
}

// With no length there is no fraction of progress to measure, so the end must be found by time
// alone. One completion over three steps shows that it is neither missed nor repeated.
TEST_F(SkeletonTest, ZeroLengthAnimationCompletesOnTheFirstUpdate) {
    std::vector<std::string> done;
    auto* s = Make(kHero, &done);
    s->SetAnimation(0, "flash", false);
    Steps(3);
    EXPECT_EQ(done, std::vector<std::string>{"flash"});
}

TEST_F(SkeletonTest, StartingAnimationAndSkinComeFromTheFields) {
    SkeletonAnimation* s;
    {
        BuildScope scope;
        s = GameObject::Create("Enemy")->AddComponent<SkeletonAnimation>();
        s->skeletonDataPath = kHero;
        s->initialSkinName = "pear_yellow";
        s->startingAnimation = "idle";
        s->startingLoop = true;
    }
    EXPECT_EQ(s->skin(), "pear_yellow");
    EXPECT_EQ(s->currentAnimation(), "idle");
    EXPECT_TRUE(s->currentLoop());
    Steps(2);
    // A plain Initialize keeps the running track at 0.25 s, so calling it again is harmless.
    // Passing true rebuilds the component from its fields, which starts the animation over.
    s->Initialize();  // same asset: nothing changes
    EXPECT_FLOAT_EQ(s->time(), 0.25f);
    s->Initialize(true);
    EXPECT_FLOAT_EQ(s->time(), 0.f);
}

// A missing file, an unparsable one and a path that climbs out of the root end the same way: an
// error naming the path and a component that is not valid. Callers may go on using it, since the
// setters return false and stepping reports no completion.
TEST_F(SkeletonTest, MissingOrBrokenAssetIsLoggedAndHarmless) {
    for (std::string path : {"skeletons/nothere_SkeletonData", "skeletons/broken_SkeletonData",
                             "../outside_SkeletonData"}) {
        SCOPED_TRACE(path);
        ScopedLogCapture log;
        std::vector<std::string> done;
        auto* s = Make(path, &done);
        EXPECT_FALSE(s->valid());
        EXPECT_TRUE(log->ContainsError(path));
        EXPECT_FALSE(s->SetAnimation(0, "idle", true));
        EXPECT_FALSE(s->AddAnimation(0, "idle", true));
        EXPECT_FALSE(s->SetSkin("default"));
        EXPECT_EQ(s->sprite(), "");
        Steps(8);
        EXPECT_TRUE(done.empty());
        EXPECT_EQ(s->currentAnimation(), "");
    }
}

TEST_F(SkeletonTest, UnknownAnimationSkinOrTrackIsLoggedAndChangesNothing) {
    ScopedLogCapture log;
    auto* s = Make(kHero);
    s->SetAnimation(0, "idle", true);
    EXPECT_FALSE(s->SetAnimation(0, "run", true));
    EXPECT_TRUE(log->ContainsError("run"));
    // The animation exists in this asset, so it is the track number 1 that is refused. Together
    // with the unknown animation and the unknown skin this makes the three errors counted below.
    EXPECT_FALSE(s->SetAnimation(1, "attack", false));
    EXPECT_FALSE(s->SetSkin("gold"));
    EXPECT_TRUE(log->ContainsError("gold"));
    EXPECT_EQ(log->ErrorCount(), 3u);
    EXPECT_EQ(s->currentAnimation(), "idle");
    EXPECT_EQ(s->skin(), "default");
}

TEST_F(SkeletonTest, ParseRejectsInvalidData) {
    struct Case {
        const char* json;
        bool valid;
    };
    // A default skin must be among the listed skins, lengths must be non-negative numbers, skin
    // names must not be empty and the root must be an object. An empty object passes because its
    // missing fields have defaults.
    const Case cases[] = {
        {R"({})", true},
        {R"({"skins": ["gold"], "defaultSkin": "gold"})", true},
        {R"({"defaultSkin": "gold"})", false},
        {R"({"animations": {"idle": -1}})", false},
        {R"({"animations": {"idle": "long"}})", false},
        {R"({"skins": [""]})", false},
        {R"([1, 2])", false},
        {R"(not json)", false},
    };
    for (const auto& c : cases) {
        std::string error;
        auto data = SkeletonData::Parse(c.json, &error);
        EXPECT_EQ(data.has_value(), c.valid) << c.json;
        // The error text is filled exactly when parsing fails, so either result can be used as the
        // test.
        EXPECT_EQ(error.empty(), c.valid) << c.json;
    }
    // The error argument may be left out. Data without skins still gets one named "default", so a
    // skeleton has a skin to start on.
    auto plain = SkeletonData::Parse("{}");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->skins, std::vector<std::string>{"default"});
}
