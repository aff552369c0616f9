/*
 * Checks what audit mode changes on screen: marked objects that hide, swap their sprite or move,
 * the hub, the wheel, the ingot box and the orchard. AuditMarkersTest switches the mode itself
 * before it makes each marker, while the other two fixtures ask for audit mode in their
 * constructors. The later tests open panels by name, tap buttons by object path, and then read the
 * view, the player's data and the tip text. The wheel tests replace the roulette rows before the
 * panel opens, so that the outcome of each draw is known.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/io/prefs.h"
#include "engine/ui/widgets.h"
#include "game/activities/orchard/bonus_view.h"
#include "game/cash/audit_markers.h"
#include "game/cash/cash_scan.h"
#include "game/cash/roulette_audit_view.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/table_manager.h"
#include "game/ui/tips_view.h"
#include "game/ui/layout.h"
#include "tests/game/hub/hub_fixture.h"

using namespace game;

namespace {

class AuditMarkersTest : public hubtest::HubFixture {
protected:
    // A marked object under the hub, run for its first update.
    template <class M>
    M* Marked(const std::string& name, bool withImage = true) {
        // The component is added before the caller has set any of its fields. That works because a
        // marker acts in its first update, so a test has to set the fields before it steps the
        // world. Without an image the object is a bare node, for markers that must cope with
        // having none.
        engine::GameObject* obj = withImage
                                      ? layout::Image(name, hub->gameObject(), {10, 20}, {50, 50}, "ui_icon_jb")->gameObject()
                                      : layout::Node(name, hub->gameObject(), {10, 20}, {50, 50});
        return obj->AddComponent<M>();
    }
};

class AuditWheelTest : public hubtest::HubFixture {
protected:
    // The constructor runs before gtest calls SetUp, so the flag is already set when the start-up
    // there begins.
    AuditWheelTest() { startInAudit = true; }
    RouletteAuditView* OpenWheel() {
        ui()->ShowUI("ui_roulette");
        world.RunSeconds(0.3f);
        return Current<RouletteAuditView>();
    }
    static std::string TipText() { return TipsView::Instance()->TipsText->text; }
    static std::string Text(const std::string& key) { return LocalizationManager::Instance()->GetString(key); }
};

// Eight segments of which only the third, 3 energy, can be drawn; the others
// are 50 money.
std::string EnergyWheel(int ad) {
    // The rows are put together as JSON text, the form in which the table is refreshed. The ad
    // value goes into all eight rows, so 1 turns the energy segment into a video row too. A weight
    // of 1 against seven zeros makes index 2 the sure result.
    std::string rows = "[";
    for (int i = 0; i < 8; ++i)
        rows += std::string(i ? "," : "") + "{\"index\":" + std::to_string(i) +
                ",\"rewardType\":" + (i == 2 ? "1" : "2") + ",\"count\":" + (i == 2 ? "3" : "50") +
                ",\"rewardName\":\"S\",\"icon\":\"ui_icon_zhd_1\",\"weight\":" + (i == 2 ? "1" : "0") +
                ",\"ad\":" + std::to_string(ad) + "}";
    return rows + "]";
}

class AuditHubTest : public hubtest::HubFixture {
protected:
    AuditHubTest() { startInAudit = true; }
    static std::string Text(const std::string& key) { return LocalizationManager::Instance()->GetString(key); }
};

}  // namespace

TEST_F(AuditMarkersTest, SpriteMarkerCases) {
    // The two flags belong to different modes: NormalHide acts in normal mode and Hide in audit
    // mode. The third row shows it, with NormalHide set and the object still visible in audit.
    const struct {
        bool audit, normalHide, hide, shown;
    } cases[] = {
        {false, false, false, true}, {false, true, false, false},
        {true, true, false, true},   {true, true, true, false},
    };
    for (const auto& c : cases) {
        sdk()->SetInAudit(c.audit);
        auto* marker = Marked<AuditSprite>("Marked");
        marker->SpriteName = "ui_icon1_zuanshi";
        marker->NormalHide = c.normalHide;
        marker->Hide = c.hide;
        world.Step(2);
        EXPECT_EQ(marker->gameObject()->activeSelf(), c.shown) << c.audit << c.normalHide << c.hide;
        // The sprite changes in audit mode alone, and does so even in the last case, where the
        // object is hidden.
        EXPECT_EQ(marker->image->sprite, c.audit ? "ui_icon1_zuanshi" : "ui_icon_jb");
        engine::GameObject::Destroy(marker->gameObject());
        // The step lets the destroyed object go before the next case makes another of the same
        // name.
        world.Step();
    }
}

TEST_F(AuditMarkersTest, ASpriteMarkerWithoutAnImageStillMovesAndChangesParent) {
    sdk()->SetInAudit(true);
    auto* target = layout::Node("Target", hub->gameObject(), {-200, 300});
    // The new parent sits away from the hub's origin on purpose. If the marker kept its local
    // offset when it changes parent, it would end up shifted from the target and the position
    // checks would fail.
    auto* newParent = layout::Node("NewParent", hub->gameObject(), {100, -100});
    auto* marker = Marked<AuditSprite>("Plain", false);
    marker->SpriteName = "ui_icon1_zuanshi";
    marker->MoveTo = target;
    marker->ChangeParent = newParent;
    world.Step(2);
    EXPECT_EQ(marker->image, nullptr);
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    EXPECT_EQ(marker->gameObject()->parent(), newParent);
    glm::vec3 at = marker->transform().position();
    EXPECT_NEAR(at.x, target->transform().position().x, 0.01f) << "the world position is kept";
    EXPECT_NEAR(at.y, target->transform().position().y, 0.01f);
}

TEST_F(AuditMarkersTest, HideAndImageMarkersFollowTheMode) {
    for (bool audit : {false, true}) {
        sdk()->SetInAudit(audit);
        auto* hide = Marked<AuditHide>("Hidden");
        auto* image = Marked<AuditImage>("Icon");
        world.Step(2);
        EXPECT_EQ(hide->gameObject()->activeSelf(), !audit);
        // Unlike AuditSprite, this marker sets a sprite in both modes: neither result is the
        // ui_icon_jb the object was made with.
        EXPECT_EQ(image->Image->sprite, audit ? "ui_icon1_zuanshi" : "ui_icon_hongbao");
        engine::GameObject::Destroy(hide->gameObject());
        engine::GameObject::Destroy(image->gameObject());
        world.Step();
    }
}

TEST_F(AuditHubTest, TheHubShowsNoCashElement) {
    world.RunSeconds(1.f);
    int checked = 0;
    UIManager::Traverse(hub->gameObject(), [&](engine::GameObject* obj) {
        // Whatever is not active in the hierarchy cannot be seen, so it may hold cash pictures or
        // words without failing the test.
        if (!obj->activeInHierarchy()) return;
        if (auto* image = obj->GetComponent<engine::Image>()) {
            ++checked;
            EXPECT_FALSE(IsCashSprite(image->sprite)) << obj->path() << " shows " << image->sprite;
        }
        if (auto* text = obj->GetComponent<engine::Text>())
            EXPECT_EQ(CashWordIn(text->text), "") << obj->path() << ": " << text->text;
    });
    // Guards against a hub that came up empty, which would pass the scan with nothing looked at.
    EXPECT_GT(checked, 20);
}

TEST_F(AuditWheelTest, OneSpinIsPaidAndTenAreRefusedWithNothingSpent) {
    // Only an energy segment without a video can be drawn, so no popup pays money.
    TableManager::RefreshTbl("Roulette", EnergyWheel(0));
    int energy = Player().Energy;
    RouletteAuditView* view = OpenWheel();
    ASSERT_NE(view, nullptr) << "the audit panel set answers to ui_roulette";
    // Count is the price of one spin here. Ten cost 1000, which 950 does not cover, while a single
    // spin leaves 950 - 100 = 850.
    view->Count = 100;
    Player().Money = 950;
    ASSERT_TRUE(world.Click("ui_roulette/Window/TenGoBtn"));
    EXPECT_TRUE(Shown(view->Tips));
    ASSERT_TRUE(world.Click("ui_roulette/Window/Tips/Box/SureBtn"));
    EXPECT_EQ(TipText(), Text("TheStudySkillNeedMonryNotEnough"));
    EXPECT_EQ(Player().Money, 950);
    // The price is checked when the player confirms, not when the dialog opens, so the tip appears
    // over a confirmation that has to be closed by hand.
    EXPECT_TRUE(Shown(view->Tips)) << "the confirmation stays open";
    ASSERT_TRUE(world.Click("ui_roulette/Window/Tips/Box/QBtn"));
    EXPECT_FALSE(Shown(view->Tips));

    ASSERT_TRUE(world.Click("ui_roulette/Window/GoBtn"));
    EXPECT_EQ(Player().Money, 850);
    ASSERT_TRUE(view->LastReward().has_value());
    EXPECT_EQ(Player().Energy, energy + 3);
    EXPECT_EQ(CurrentPanel(), "ui_reward");
}

TEST_F(AuditWheelTest, TenEnergySpinsShowOneEnergyIconWithTheTotal) {
    TableManager::RefreshTbl("Roulette", EnergyWheel(1));
    RouletteAuditView* view = OpenWheel();
    view->Count = 100;
    Player().Money = 1000;
    int energy = Player().Energy;
    ASSERT_TRUE(world.Click("ui_roulette/Window/TenGoBtn"));
    ASSERT_TRUE(world.Click("ui_roulette/Window/Tips/Box/SureBtn"));
    EXPECT_EQ(Player().Money, 0) << "ten spins, and no money won";
    // Each of the ten draws gives 3 energy, 30 in all. The rows are marked as video rows this time
    // and still pay at once.
    EXPECT_EQ(Player().Energy, energy + 30) << "video rows are not treated specially";
    EXPECT_TRUE(Shown(view->TenRewardGO));
    EXPECT_TRUE(Shown(view->Icon1));
    EXPECT_EQ(view->Icon1->sprite, "ui_icon_tlz");
    EXPECT_EQ(view->Count1->text, "30");
    // Icons are used per kind of reward, not per spin: ten equal wins fill the first and leave the
    // others hidden.
    EXPECT_FALSE(Shown(view->Icon2));
    EXPECT_FALSE(Shown(view->Icon3));
    ASSERT_TRUE(world.Click("ui_roulette/Window/TenRewardGO/Box/SBtn"));
    EXPECT_FALSE(Shown(view->TenRewardGO));
}

TEST_F(AuditHubTest, TheIngotBoxExchangesIngotsForGold) {
    Player().Yuanbao = 1234;
    Player().Gold = 0;
    ui()->ShowUI("ui_savemoneybox");
    world.RunSeconds(0.5f);
    EXPECT_EQ(world.Find("ui_savemoneybox/Window/goBtn/Text")->GetComponent<engine::Text>()->text,
              Text("savemoneybox_auditGo"));
    ASSERT_TRUE(world.Click("ui_savemoneybox/Window/goBtn"));
    // A hundred ingots make one gold: 1234 gives 12 and leaves 34.
    EXPECT_EQ(Player().Gold, 12);
    EXPECT_EQ(Player().Yuanbao, 34) << "what does not make a whole gold stays in the box";
    EXPECT_EQ(CurrentPanel(), "ui_savemoneybox") << "the box stays open and shows what is left";
    // The second tap finds 34 ingots, less than one gold needs, so it gives a tip and changes
    // neither amount.
    ASSERT_TRUE(world.Click("ui_savemoneybox/Window/goBtn"));
    EXPECT_EQ(TipsView::Instance()->TipsText->text, Text("savemoneybox_auditNone"));
    EXPECT_EQ(Player().Gold, 12);
    EXPECT_EQ(Player().Yuanbao, 34);
}

TEST_F(AuditHubTest, VideosWaterTheOrchardUnderReviewToo) {
    // The review hub does not open the orchard at entry: the player does.
    ui()->ShowUI("ui_bonus");
    world.RunSeconds(0.5f);
    ui()->ReturnHome();
    // The orchard has been opened once and left again; its view must outlive that, because the
    // video's water goes to its bubbles.
    ASSERT_NE(BonusView::Instance, nullptr);
    // The bubbles are emptied and stored that way first, so any water found in the prefs
    // afterwards must come from the video.
    for (AddEnergy* bubble : BonusView::Instance->_energyList) bubble->energy = 0;
    BonusView::Instance->SaveBubbles();
    ui()->ShowUI("ui_getFreeEnergy");
    world.Step();
    PastFeedAdDelay();
    ASSERT_TRUE(world.Click("ui_getFreeEnergy/Window/SureBtn"));
    WatchVideo();
    // Read from the prefs and not from the bubble, which shows that the water was saved as well as
    // added.
    EXPECT_GE(engine::PlayerPrefs::GetInt("energyitem0"), 100) << "the first bubble holds water";
    EXPECT_EQ(BonusView::Instance->CanPut(), 1);
}
