/*
 * Launches red packets from a grid cell to the hub's end point and checks that the callback given
 * to each launch runs once, on arrival. The packet objects are pooled: the hub's list grows only
 * while flights overlap, and a landed object serves a later launch. The last test covers the
 * jumping amount beside the money counter, which can pay when it ends or merely show a sum. Time
 * moves only through the test world, so the checks can count frames.
 */
#include "game/gameplay/hub/fly_red.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/gameplay/hub/jump_money.h"
#include "tests/game/hub/hub_fixture.h"

using namespace game;

namespace {

class FlyRedTest : public hubtest::HubFixture {
protected:
    glm::vec3 Start() { return world.Find("PackageGrid/5")->transform().position(); }
    glm::vec3 End() { return hub->FlyEndPoint->transform().position(); }
};

}  // namespace

TEST_F(FlyRedTest, TwelveQuickMergesReuseThePacketsAndEachArrivalPaysOnce) {
    std::vector<int> paid(12, 0);
    for (size_t i = 0; i < paid.size(); ++i) {
        // i is captured by value, so each flight counts in its own slot and a callback run twice
        // or for the wrong flight shows up.
        hub->GenerateFlyRed(Start(), [&paid, i] { ++paid[i]; });
        world.RunSeconds(0.1f);
    }
    world.RunSeconds(1.0f);
    for (size_t i = 0; i < paid.size(); ++i) EXPECT_EQ(paid[i], 1) << "flight " << i;
    // A flight lasts 0.5 s, so about five of them overlap at 0.1 s apart.
    EXPECT_GE(hub->FlyReds().size(), 5u);
    // The sixth object leaves room for frame rounding, when a launch falls just before the oldest
    // flight lands.
    EXPECT_LE(hub->FlyReds().size(), 6u);
    EXPECT_EQ(static_cast<size_t>(hub->FlyRedContent->transform().childCount()),
              hub->FlyReds().size());
    for (FlyRed* fly : hub->FlyReds()) EXPECT_FALSE(fly->Playing());
}

TEST_F(FlyRedTest, ThreeFlightsOfOneObjectEachTakeHalfASecondAndPay) {
    int paid = 0;
    for (int flight = 0; flight < 3; ++flight) {
        bool arrived = false;
        // The callback refers to this round's local flag, so the loop below waits for the arrival
        // before the flag goes out of scope.
        hub->GenerateFlyRed(Start(), [&] {
            arrived = true;
            ++paid;
        });
        FlyRed* fly = hub->FlyReds().back();
        int frames = 0;
        // The frame cap ends the wait if the packet never lands, and the assertion after it then
        // names the flight.
        while (!arrived && frames < 120) {
            world.Step();
            ++frames;
            if (frames == 15) {
                float halfway = glm::distance(Start(), End()) / 2;
                EXPECT_NEAR(glm::distance(fly->transform().position(), End()), halfway, 15.f);
            }
        }
        ASSERT_TRUE(arrived) << "flight " << flight;
        EXPECT_NEAR(frames * testsupport::TestWorld::kFrame, FlyRed::FlightSeconds,
                    1.5f * testsupport::TestWorld::kFrame)
            << "flight " << flight;
        EXPECT_FALSE(fly->gameObject()->activeSelf());
    }
    EXPECT_EQ(paid, 3);
    EXPECT_EQ(hub->FlyReds().size(), 1u);
}

TEST_F(FlyRedTest, InAuditModeTheArrivalRunsAtOnceWithoutAPacket) {
    sdk()->SetInAudit(true);
    int paid = 0;
    hub->GenerateFlyRed(Start(), [&] { ++paid; });
    // No frame is stepped in between, so the callback must have run inside the call itself.
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(hub->FlyReds().empty());
}

TEST_F(FlyRedTest, JumpMoneyAddsOnlyWhenAskedAndANewJumpCutsTheOldOneShort) {
    int64_t money = Player().Money;
    hub->ShowJumpMoney(120, EGetMoneyType::Merge, false);
    ASSERT_TRUE(Shown(hub->JumpMoney));
    EXPECT_EQ(hub->JumpMoney->AddValue->text, "+0.012元");
    world.RunSeconds(1.2f);
    EXPECT_FALSE(Shown(hub->JumpMoney));
    EXPECT_EQ(Player().Money, money);

    // The last argument decides whether the jump credits its amount: true here, so 100 units are
    // due at its end.
    hub->ShowJumpMoney(100, EGetMoneyType::Merge, true);
    world.RunSeconds(0.3f);
    EXPECT_EQ(Player().Money, money) << "paid when the jump ends";
    hub->ShowJumpMoney(50, EGetMoneyType::Merge, false);
    // Only the pending 100 is credited; the new jump of 50 was started with false and just shows
    // its sum.
    EXPECT_EQ(Player().Money, money + 100) << "the cut jump pays at once";
    EXPECT_EQ(hub->JumpMoney->AddValue->text, "+0.005元");
    world.RunSeconds(1.2f);
    EXPECT_EQ(Player().Money, money + 100);

    sdk()->SetInAudit(true);
    hub->ShowJumpMoney(70, EGetMoneyType::Merge, false);
    EXPECT_FALSE(Shown(hub->JumpMoney));
}
