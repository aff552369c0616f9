// The panels whose buttons depend on money or progress show a button the
// player cannot use now with the one disabled look, and the normal look once
// it can be used; a tap on it still says why.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/sys/clock.h"
#include "game/foundation/localization_manager.h"
#include "game/ui/button_state.h"
#include "game/ui/tips_view.h"
#include "tests/game/hub/hub_fixture.h"

using namespace game;

namespace {

class ButtonStateTest : public hubtest::HubFixture {
protected:
    // The first button of that name on the panel on top.
    static engine::Button* PanelButton(const std::string& name) {
        UIBase* panel = ui()->CurrentUI();
        if (!panel) return nullptr;
        for (engine::Button* b : panel->gameObject()->GetComponentsInChildren<engine::Button>())
            if (b->gameObject()->name() == name && b->gameObject()->activeInHierarchy()) return b;
        return nullptr;
    }
    static bool LooksDisabled(const engine::Button* b) {
        auto* image = b->gameObject()->GetComponent<engine::Image>();
        return b->LooksDisabled() && image && image->gray;
    }
};

TEST_F(ButtonStateTest, ShortOfThePriceTheButtonLooksDisabledAndEnoughMakesItUsable) {
    const struct {
        const char* panel;
        const char* button;
        std::function<void(PlayerData&)> shortOf, enough;
    } cases[] = {
        {"ui_heroupgrade", "UpgradeBtn", [](PlayerData& p) { p.Money = 10; },
         [](PlayerData& p) { p.Money = 100'000'000; }},
        {"ui_shop", "BuyButton", [](PlayerData& p) { p.Money = 0; }, [](PlayerData& p) { p.Money = 100'000'000; }},
        {"ui_research", "BuyBtn", [](PlayerData& p) { p.Gold = 0; }, [](PlayerData& p) { p.Gold = 100'000'000; }},
        {"ui_studyskill", "StudyBtn", [](PlayerData& p) { p.Money = 0; },
         [](PlayerData& p) { p.Money = 100'000'000; }},
        {"ui_pig", "FeedBtn", [](PlayerData& p) { p.FhCoin = 0; }, [](PlayerData& p) { p.FhCoin = 100'000; }},
        {"ui_withDrawVideo", "achieveTiliBtn", [](PlayerData& p) { p.DailyFLBtnCountDown = 60; },
         [](PlayerData& p) { p.DailyFLBtnCountDown = 0; }},
        {"ui_sevengoal", "DrawButton", [](PlayerData& p) { p.SevenGoalDatas.CurrentProgress = 0; },
         [](PlayerData& p) { p.SevenGoalDatas.CurrentProgress = 100'000; }},
    };
    for (const auto& c : cases) {
        for (bool usable : {false, true}) {
            (usable ? c.enough : c.shortOf)(Player());
            ui()->ShowUI(c.panel);
            world.RunSeconds(0.5f);
            engine::Button* button = PanelButton(c.button);
            ASSERT_NE(button, nullptr) << c.panel << "/" << c.button;
            EXPECT_EQ(ButtonState::Usable(button), usable) << c.panel << "/" << c.button;
            EXPECT_EQ(LooksDisabled(button), !usable) << c.panel << "/" << c.button;
            EXPECT_TRUE(button->interactable) << c.panel << ": a tap still reaches it";
            ui()->ReturnHome();
            world.Step();
        }
    }
}

// The hub's buttons that wait for time or progress: greyed while a tap would
// only say why, the normal look once it does what it says.
TEST_F(ButtonStateTest, HubButtonsWaitingForTimeOrProgressLookDisabledUntilUsable) {
    const struct {
        engine::Button* MainPage::*button;
        const char* name;
        std::function<void(PlayerData&)> waiting, ready;
    } cases[] = {
        {&MainPage::OnlineRewardBtn, "OnlineRewardBtn", [](PlayerData& p) { p.OnlineRewardData.OnlineTime = 0; },
         [](PlayerData& p) { p.OnlineRewardData.OnlineTime = 100'000; }},
        {&MainPage::BossRedPocketBtn, "BossRedPocketBtn", [](PlayerData& p) { p.BossRedPocketList.clear(); },
         [](PlayerData& p) { p.BossRedPocketList = {5000}; }},
        {&MainPage::SevenGoalBtn, "SevenGoalBtn", [](PlayerData& p) { p.SevenGoalDatas.StartTime = "2000-01-01"; },
         [](PlayerData& p) { p.SevenGoalDatas.StartTime = engine::Clock::Now().ToString("yyyy-MM-dd"); }},
    };
    for (const auto& c : cases) {
        engine::Button* button = hub->*c.button;
        ASSERT_NE(button, nullptr) << c.name;
        for (bool usable : {false, true}) {
            (usable ? c.ready : c.waiting)(Player());
            world.RunSeconds(1.f);
            EXPECT_EQ(ButtonState::Usable(button), usable) << c.name;
            EXPECT_EQ(LooksDisabled(button), !usable) << c.name;
        }
    }
}

// The balance changing under an open panel changes the look; a tap on the
// greyed button says why and buys nothing.
TEST_F(ButtonStateTest, TheLookFollowsTheBalanceAndATapSaysWhy) {
    Player().Money = 0;
    ui()->ShowUI("ui_heroupgrade");
    world.Step();
    engine::Button* upgrade = PanelButton("UpgradeBtn");
    ASSERT_NE(upgrade, nullptr);
    EXPECT_FALSE(ButtonState::Usable(upgrade));
    ASSERT_TRUE(world.Click("ui_heroupgrade/Window/UpgradeBtn"));
    EXPECT_EQ(TipsView::Instance()->TipsText->text,
              LocalizationManager::Instance()->GetString("UpgradeCostNoEnoughTips"));
    EXPECT_EQ(Player().Money, 0);
    Player().Money = 100'000'000;
    world.Step();
    EXPECT_TRUE(ButtonState::Usable(upgrade));
    EXPECT_FALSE(upgrade->gameObject()->GetComponent<engine::Image>()->gray);
}

}  // namespace
