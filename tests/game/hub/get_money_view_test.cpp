/*
 * Opens the cash popup with different amounts, reasons and callbacks, and checks which buttons it
 * offers, when they appear and what each claim pays. Amount, reason and the number of bags on the
 * grid pick the layout; the close button and the plain claims are held back for 2.5 s, while video
 * claims can be tapped at once. A claim credits the player's record, runs its callback and leads
 * to the reward notice, whereas closing credits nothing. The boss popup and a row of the cash
 * history are checked at the end.
 */
#include "game/cash/get_money_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/cash/boss_get_money_view.h"
#include "game/cash/red_record_item.h"
#include "game/foundation/config.h"
#include "game/gameplay/grid/package_item.h"
#include "game/gameplay/grid/package_item_container.h"
#include "game/rewards/reward_view.h"
#include "game/ui/reveal_countdown.h"
#include "tests/game/hub/hub_fixture.h"
#include "game/data/cash_text.h"

using namespace game;

namespace {

using Action = std::function<void()>;

class GetMoneyViewTest : public hubtest::HubFixture {
protected:
    // The list passed to the panel is positional: amount, reason, then the close, get and video
    // callbacks. The result is null when another kind of panel is on top afterwards, as in audit
    // mode, where the notice has already replaced the popup.
    GetMoneyView* Open(int amount, EGetMoneyType type, Action onClose = {}, Action onGet = {},
                       Action onAdGet = {}) {
        ui()->ShowUI("ui_getmoney", {amount, type, onClose, onGet, onAdGet});
        return Current<GetMoneyView>();
    }
    // The buttons shown, in the order close, get, video, double video, small get.
    static std::string Layout(const GetMoneyView* v) {
        std::string s;
        // Each button gives one digit by its own active flag, so "10011" means close, double video
        // and small get are on. The order here must match the strings the tests compare with.
        for (auto* b : {v->CloseBtn, v->GetBtn, v->AdGetBtn, v->AdDoubleGetBtn, v->SmallGetBtn})
            s += b->gameObject()->activeSelf() ? '1' : '0';
        return s;
    }
    // Fills cells from 0 upward and clears none, so a smaller count after a larger one leaves the
    // earlier bags in place. The layout cases therefore list their bag counts in rising order.
    static void PutBags(int count) {
        for (int i = 0; i < count; ++i)
            PackageItemContainer::Instance()->GetItemByIndex(i)->Init(ItemType::Bag, 0, 0);
    }
    // A failed ASSERT leaves only this helper, and the calling test goes on with its next line.
    void ExpectNotice(int amount, bool followsVideo) {
        ASSERT_EQ(CurrentPanel(), "ui_reward");
        auto* notice = Current<RewardView>();
        EXPECT_EQ(notice->Type(), ERewardType::Money);
        EXPECT_EQ(notice->Amount(), amount);
        EXPECT_EQ(notice->FollowsVideo(), followsVideo);
    }
};

}  // namespace

TEST_F(GetMoneyViewTest, LayoutByAmountAndReason) {
    const struct {
        int amount;
        EGetMoneyType type;
        int bags;
        const char* layout;  // close, get, video, double, small
    } cases[] = {
        {499, EGetMoneyType::Task, 0, "00010"},   // below the limit: doubled for a video
        {500, EGetMoneyType::Task, 0, "00100"},   // at the limit: a video claim
        {7, EGetMoneyType::Sell, 0, "01000"},     // a sale: plain
        {300, EGetMoneyType::Board, 2, "00100"},  // few bags: a video claim
        {300, EGetMoneyType::Board, 3, "01000"},  // many bags: plain
    };
    // The layout is read right after opening, before the delay has passed, so the close digit is 0
    // in each case.
    for (const auto& c : cases) {
        PutBags(c.bags);
        GetMoneyView* v = Open(c.amount, c.type);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->MoneyCount->text, game::CashText(c.amount));
        EXPECT_EQ(Layout(v), c.layout) << c.amount << " of type " << static_cast<int>(c.type);
        ui()->ReturnHome();
    }
    GetMoneyView* v = Open(499, EGetMoneyType::Task);
    // Twice 499 is 998 units, which at 10000 units to the yuan reads 0.0998.
    EXPECT_EQ(v->AdDoubleGetCount->text, "0.0998元") << "the doubled amount is cash, read as yuan";
}

TEST_F(GetMoneyViewTest, RevealShowsTheCloseAndPlainClaimsOnlyAfterTheFeedAdDelay) {
    GetMoneyView* v = Open(7, EGetMoneyType::Sell);
    EXPECT_FALSE(v->GetBtn->interactable) << "the plain claim waits";
    // 2.3 s lies just before the 2.5 s reveal and the further 0.3 s just after it, which brackets
    // the delay from both sides.
    world.RunSeconds(2.3f);
    EXPECT_EQ(Layout(v), "01000");
    world.RunSeconds(0.3f);
    EXPECT_EQ(Layout(v), "11000");
    EXPECT_TRUE(v->GetBtn->interactable);
    ui()->ReturnHome();

    v = Open(100, EGetMoneyType::Task);
    PastFeedAdDelay();
    EXPECT_EQ(Layout(v), "10011") << "the small plain claim under the doubled one";
}

// The wait before a claim is seen: a dial counts the whole seconds down where
// the held-back claim will be (on the greyed plain claim, in place of the
// hidden small claim) and goes when the claim can be taken.
TEST_F(GetMoneyViewTest, TheWaitBeforeAClaimCountsDownWhereTheClaimWillBe) {
    const struct {
        int amount;
        EGetMoneyType type;
        const char* countdown;
    } cases[] = {{7, EGetMoneyType::Sell, "GetBtnCountdown"}, {100, EGetMoneyType::Task, "SmallGetBtnCountdown"}};
    for (const auto& c : cases) {
        Open(c.amount, c.type);
        engine::GameObject* dial = world.Find("ui_getmoney/Window/" + std::string(c.countdown));
        ASSERT_NE(dial, nullptr) << c.countdown;
        auto* countdown = dial->GetComponent<RevealCountdown>();
        // The remaining time is rounded up: 2.5 s reads 3, 1.9 s left after 0.6 s reads 2, and 0.9
        // s left after another second reads 1.
        EXPECT_EQ(countdown->Count->text, "3") << "2.5 s rounded up";
        world.RunSeconds(0.6f);
        EXPECT_EQ(countdown->Count->text, "2");
        EXPECT_LT(countdown->Dial->fillAmount, 1.f);
        world.RunSeconds(1.f);
        EXPECT_EQ(countdown->Count->text, "1");
        EXPECT_TRUE(dial->activeSelf());
        PastFeedAdDelay();
        EXPECT_FALSE(dial->activeSelf()) << c.countdown << " goes once the claim can be taken";
        ui()->ReturnHome();
    }
}

// Frame by frame, whatever the frame length: the dial never reads 0 and is gone
// in the very frame the held-back claim comes, never over its words.
TEST_F(GetMoneyViewTest, TheDialIsGoneInTheFrameTheClaimComes) {
    // Frame lengths that divide the delay evenly and ones that do not, since a rounding slip
    // between dial and claim would show only at some of them.
    for (float frame : {1.f / 60.f, 1.f / 30.f, 1.f / 45.f, 0.0173f}) {
        Open(100, EGetMoneyType::Task);
        engine::GameObject* dial = world.Find("ui_getmoney/Window/SmallGetBtnCountdown");
        ASSERT_NE(dial, nullptr);
        auto* countdown = dial->GetComponent<RevealCountdown>();
        engine::GameObject* claim = Current<GetMoneyView>()->SmallGetBtn->gameObject();
        bool came = false;
        // Even at the shortest frame, 1/60 s, 400 steps cover about 6.7 s, well beyond the 2.5 s
        // delay; the bound only stops a claim that never comes.
        for (int i = 0; i < 400 && !came; ++i) {
            // The clock and the world are moved by the same amount by hand, because the frame
            // length varies here.
            world.clock().Advance(frame);
            engine::World::Step(frame);
            // Read after the step, so the claim and the dial are compared in the state of the same
            // frame.
            came = claim->activeSelf();
            if (dial->activeSelf()) EXPECT_NE(countdown->Count->text, "0") << "frame " << frame << ", step " << i;
            EXPECT_FALSE(came && dial->activeSelf()) << "frame " << frame << ", step " << i;
        }
        EXPECT_TRUE(came) << frame;
        ui()->ReturnHome();
        world.RunSeconds(0.5f);
    }
}

TEST_F(GetMoneyViewTest, PlainClaimCreditsGrantsExperienceRunsTheActionAndShowsTheNotice) {
    int got = 0, closed = 0;
    int64_t money = Player().Money;
    int exp = Player().Exp;
    Open(
        7, EGetMoneyType::Sell, [&] { ++closed; }, [&] { ++got; });
    PastFeedAdDelay();
    ASSERT_TRUE(world.Click("ui_getmoney/Window/GetBtn"));
    EXPECT_EQ(Player().Money, money + 7);
    // The claim also grants experience, and the amount comes from the config table instead of
    // being fixed in the test.
    EXPECT_EQ(Player().Exp, exp + Config::Get<int>("LevelUpExp_5"));
    EXPECT_EQ(got, 1);
    // A claim leaves the popup too, but must not run the close callback, which belongs to the
    // close button.
    EXPECT_EQ(closed, 0);
    ExpectNotice(7, false);
}

TEST_F(GetMoneyViewTest, ClosingCreditsNothingAndRunsTheCloseAction) {
    int got = 0, closed = 0;
    int64_t money = Player().Money;
    Open(
        7, EGetMoneyType::Sell, [&] { ++closed; }, [&] { ++got; });
    PastFeedAdDelay();
    ASSERT_TRUE(world.Click("ui_getmoney/Window/CloseBtn"));
    EXPECT_EQ(CurrentPanel(), "");
    EXPECT_EQ(Player().Money, money);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(got, 0);
}

TEST_F(GetMoneyViewTest, BoardPlainClaimShowsAnInterstitialByTheHeroRowsChance) {
    // Chances of 0 and 100 take the randomness out of the draw, so both outcomes can be checked
    // exactly.
    for (int chance : {0, 100}) {
        HeroRow(Player().Level).LittleRedPocketPro = chance;
        PutBags(3);
        // The host's counter runs on through both rounds, so only the difference within a round
        // counts.
        int before = host->CallCount("showInteractionAd");
        Open(300, EGetMoneyType::Board);
        PastFeedAdDelay();
        ASSERT_TRUE(world.Click("ui_getmoney/Window/GetBtn"));
        EXPECT_EQ(host->CallCount("showInteractionAd") - before, chance ? 1 : 0);
        // The notice is marked as following a video after an interstitial as well, not just after
        // a rewarded video.
        ExpectNotice(300, chance == 100);
        ui()->ReturnHome();
    }
}

TEST_F(GetMoneyViewTest, InAuditModeThePopupCreditsAtOnceWithTheGetActionFirst) {
    sdk()->SetInAudit(true);
    int got = 0, adGot = 0;
    int64_t money = Player().Money;
    Open(
        300, EGetMoneyType::Task, {}, [&] { ++got; }, [&] { ++adGot; });
    // No button is clicked: opening the popup in audit mode is the claim. When both callbacks are
    // given, the get callback runs and the video one is left out.
    EXPECT_EQ(got, 1);
    EXPECT_EQ(adGot, 0);
    EXPECT_EQ(Player().Money, money + 300);
    ExpectNotice(300, false);
    ui()->ReturnHome();

    Open(200, EGetMoneyType::Task, {}, {}, [&] { ++adGot; });
    EXPECT_EQ(adGot, 1) << "without a get action the video action runs";
    // 300 from the first popup and 200 from this one.
    EXPECT_EQ(Player().Money, money + 500);
    EXPECT_EQ(host->CallCount("playVideoAd"), 0);
}

TEST_F(GetMoneyViewTest, ACancelledDoubleVideoLeavesThePopupOpenAndACompletedOnePaysDouble) {
    int adGot = 0;
    int64_t money = Player().Money;
    GetMoneyView* v = Open(100, EGetMoneyType::Task, {}, {}, [&] { ++adGot; });
    // The cancellation covers the next video only; the second one below runs to its end without a
    // new setting.
    host->SetNextVideoOutcome(hosts::VideoOutcome::Cancel);
    ASSERT_TRUE(world.Click("ui_getmoney/Window/AdDoubleGetBtn"));
    WatchVideo();
    EXPECT_EQ(CurrentPanel(), "ui_getmoney");
    EXPECT_EQ(Player().Money, money);
    EXPECT_EQ(adGot, 0);
    // Takes just the get, video and double digits, because the close and small get buttons depend
    // on the time passed and not on the cancelled video.
    EXPECT_EQ(Layout(v).substr(1, 3), "001") << "the buttons are unchanged";
    EXPECT_EQ(v->AdDoubleGetCount->text, "0.02元");

    ASSERT_TRUE(world.Click("ui_getmoney/Window/AdDoubleGetBtn"));
    // The first argument of the host call is the ad placement, so this tells the doubled claim
    // from the ordinary money video.
    EXPECT_EQ(std::get<int>(host->LastArgs("playVideoAd")->at(0)),
              static_cast<int>(AdType::DoubleMoney));
    WatchVideo();
    EXPECT_EQ(Player().Money, money + 200);
    EXPECT_EQ(adGot, 1);
    ExpectNotice(200, true);
}

TEST_F(GetMoneyViewTest, VideoClaimPaysTheAmountThroughTheMoneyPlacement) {
    int64_t money = Player().Money;
    // 800 is above the limit of 500, so the popup offers the single video claim, which pays the
    // amount once and not doubled.
    Open(800, EGetMoneyType::Task);
    ASSERT_TRUE(world.Click("ui_getmoney/Window/AdGetBtn"));
    EXPECT_EQ(std::get<int>(host->LastArgs("playVideoAd")->at(0)),
              static_cast<int>(AdType::ADMoney));
    WatchVideo();
    EXPECT_EQ(Player().Money, money + 800);
    ExpectNotice(800, true);
}

TEST_F(GetMoneyViewTest, BossPopupClaimsTheFirstQueuedPacketThroughAVideo) {
    ui()->ShowUI("ui_getbossmoney");
    auto* boss = Current<BossGetMoneyView>();
    ASSERT_NE(boss, nullptr);
    EXPECT_FALSE(Shown(boss->CloseButton));
    ASSERT_TRUE(world.Click("ui_getbossmoney/Window/GetMoneyButton"));
    EXPECT_EQ(host->CallCount("playVideoAd"), 0) << "an empty queue pays nothing";
    EXPECT_EQ(CurrentPanel(), "ui_getbossmoney");
    // The boss popup reveals its close button sooner than the cash popup, within 2.1 s.
    world.RunSeconds(2.1f);
    EXPECT_TRUE(Shown(boss->CloseButton));
    ui()->ReturnHome();

    Player().BossRedPocketList = {300, 400};
    int64_t money = Player().Money;
    ui()->ShowUI("ui_getbossmoney");
    // boss was fetched at the first opening, so this relies on the panel being kept and shown
    // again rather than built anew.
    EXPECT_EQ(boss->MoneyCount->text, "0.03元");
    ASSERT_TRUE(world.Click("ui_getbossmoney/Window/GetMoneyButton"));
    EXPECT_EQ(std::get<int>(host->LastArgs("playVideoAd")->at(0)), static_cast<int>(AdType::Boss));
    WatchVideo();
    EXPECT_EQ(Player().Money, money + 300);
    // The queue is served from the front: 300 is paid and removed, 400 stays for the next claim.
    EXPECT_EQ(Player().BossRedPocketList, std::vector<int>{400});
    // The boss claim's notice is not marked as following a video, although one was played.
    ExpectNotice(300, false);
}

TEST_F(GetMoneyViewTest, HistoryRowShowsKindTimeAndYuan) {
    // The row is put together by hand with just the three texts that BindValue fills, so no
    // history panel is needed.
    auto* row = engine::GameObject::Create("Rows")->AddComponent<RedRecordItem>();
    row->Type = engine::GameObject::Create("Type", row->gameObject())->AddComponent<engine::Text>();
    row->Time = engine::GameObject::Create("Time", row->gameObject())->AddComponent<engine::Text>();
    row->Money =
        engine::GameObject::Create("Money", row->gameObject())->AddComponent<engine::Text>();

    row->BindValue(RedPocketRecord("2026-03-01 10:00:00", -3000.f, 10));
    EXPECT_EQ(row->Type->text, "提现");
    EXPECT_EQ(row->Time->text, "2026-03-01 10:00:00");
    // -3000 units are -0.30 yuan; the text keeps two decimals and an explicit sign, also for
    // income. The record's last argument, 10 here and 2 below, selects the kind shown.
    EXPECT_EQ(row->Money->text, "-0.30元");
    row->BindValue(RedPocketRecord("2026-03-02 08:00:00", 1500.f, 2));
    EXPECT_EQ(row->Type->text, "任务红包");
    EXPECT_EQ(row->Money->text, "+0.15元");
}
