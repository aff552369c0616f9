/*
 * Drives a queue of three banners under one field by running a test world for set times, and
 * checks which banner is up, its scale and its alpha. A banner pops in, holds and fades out, and
 * the next one starts when it has gone. Others waiting shorten the hold, while asking again for
 * the banner that is up renews it. The waits are built from the queue's own constants and add up
 * from one check to the next.
 */
#include "game/gameplay/battle/banner_queue.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/ui/layout.h"
#include "tests/support/test_world.h"

using game::BannerQueue;

namespace {

class BannerQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::BuildScope scope;
        auto* field = game::layout::Node("BattleField", nullptr, {0, 0}, {720, 600});
        queue = field->AddComponent<BannerQueue>();
        // Loops over the addresses of the three members, so each new node is stored in the
        // fixture. They start inactive, so an active banner is one the queue has shown.
        for (auto** banner : {&won, &boss, &lost}) {
            *banner = game::layout::Node("Banner", field, {0, 0}, {420, 120});
            (*banner)->SetActive(false);
        }
    }
    // The banner must have a CanvasGroup by now; SetUp adds none itself, so call this after Show.
    float Alpha(engine::GameObject* banner) { return banner->GetComponent<engine::CanvasGroup>()->alpha; }

    testsupport::TestWorld world;
    BannerQueue* queue = nullptr;
    engine::GameObject *won = nullptr, *boss = nullptr, *lost = nullptr;
};

}  // namespace

TEST_F(BannerQueueTest, ABannerPopsInHoldsAndLeavesByItself) {
    queue->Show(won);
    EXPECT_TRUE(won->activeSelf()) << "shown at once when none is up";
    EXPECT_FLOAT_EQ(won->transform().localScale.x, BannerQueue::StartScale);
    world.RunSeconds(BannerQueue::InSeconds + 0.1f);
    EXPECT_EQ(won->transform().localScale, glm::vec3(1.f));
    EXPECT_EQ(Alpha(won), 1.f);
    // The 0.1 s left over from the pop-in carries on, so the banner is now 0.1 s into its fade:
    // still active, but no longer opaque.
    world.RunSeconds(BannerQueue::HoldSeconds);
    EXPECT_TRUE(won->activeSelf());
    EXPECT_LT(Alpha(won), 1.f) << "leaving";
    world.RunSeconds(BannerQueue::OutSeconds);
    EXPECT_FALSE(won->activeSelf());
    EXPECT_EQ(queue->Current(), nullptr);
    EXPECT_EQ(won->transform().localScale, glm::vec3(1.f)) << "at rest for its next time";
}

TEST_F(BannerQueueTest, ABannerQueuedBehindAnotherWaitsForItToLeave) {
    queue->Show(won);
    world.RunSeconds(0.5f);
    queue->Show(boss);
    queue->Show(lost);
    queue->Show(boss);  // asked twice, shown once
    EXPECT_FALSE(boss->activeSelf());
    EXPECT_EQ(queue->Waiting(), 2u);
    // Held 0.25 s of its ShortHoldSeconds already: 0.15 s more, then it leaves.
    const float rest = BannerQueue::ShortHoldSeconds - 0.25f + BannerQueue::OutSeconds;
    // Stops 0.05 s before the computed end, and the next run ends 0.05 s after it, so the two
    // groups of checks enclose the change of banners.
    world.RunSeconds(rest - 0.05f);
    EXPECT_TRUE(won->activeSelf());
    EXPECT_FALSE(boss->activeSelf()) << "never two banners at once";
    world.RunSeconds(0.1f);
    EXPECT_FALSE(won->activeSelf());
    EXPECT_TRUE(boss->activeSelf());
    EXPECT_EQ(queue->Current(), boss);
    // With lost still waiting behind it, boss gets the short hold as well.
    const float shortTurn = BannerQueue::InSeconds + BannerQueue::ShortHoldSeconds + BannerQueue::OutSeconds;
    world.RunSeconds(shortTurn);
    EXPECT_FALSE(boss->activeSelf());
    EXPECT_TRUE(lost->activeSelf());
    world.RunSeconds(BannerQueue::InSeconds + BannerQueue::HoldSeconds);
    EXPECT_TRUE(lost->activeSelf()) << "the last one holds its full time";
    world.RunSeconds(BannerQueue::OutSeconds);
    EXPECT_FALSE(lost->activeSelf());
    EXPECT_EQ(queue->Waiting(), 0u);
}

TEST_F(BannerQueueTest, TheBannerUpAskedAgainHoldsAgainInsteadOfQueueing) {
    queue->Show(lost);
    world.RunSeconds(BannerQueue::InSeconds + BannerQueue::HoldSeconds + 0.1f);  // leaving
    queue->Show(lost);
    EXPECT_EQ(queue->Waiting(), 0u);
    // Asked again in the middle of its fade, the banner must be opaque once InSeconds have passed;
    // the extra 0.2 s is already part of the new hold.
    world.RunSeconds(BannerQueue::InSeconds + 0.2f);
    EXPECT_TRUE(lost->activeSelf());
    EXPECT_EQ(Alpha(lost), 1.f) << "back in";
    world.RunSeconds(BannerQueue::HoldSeconds + BannerQueue::OutSeconds);
    EXPECT_FALSE(lost->activeSelf());
}
