// The user centre: its cash text, its switches (music silent in audit mode) and
// the panels its buttons open.
#include "game/cash/user_center_view.h"

#include "cash_panel_fixture.h"
#include "game/foundation/audio_manager.h"

namespace cashtest {
namespace {

// Opens the user centre in the running scene and checks what it shows and what its buttons and
// switches change. The rounding of the cash text is tested alone, without a scene. The switch test
// compares the widgets with the audio manager's settings, so the two cannot drift apart unnoticed.
class UserCenterTest : public CashPanelTest {
protected:
    game::UserCenterView* OpenView() { return Open<game::UserCenterView>("ui_usercenter"); }
};

// 10000 units are 1 yuan, so 100 units are its hundredth part. Ties go to the even hundredth: 150
// (1.5) and 250 (2.5) both give 0.02, while 251 is past the tie and gives 0.03.
TEST(UserCenterRmb, RoundsHalfToEvenAtTwoDecimals) {
    struct Case {
        int64_t money;
        const char* text;
    } cases[] = {{0, "0.00"},        {125, "0.01"},      {150, "0.02"},     {250, "0.02"},
                 {251, "0.03"},      {3000, "0.30"},     {12345678, "1234.57"},
                 {9999950, "1000.00"}, {-150, "-0.02"}};
    for (const Case& c : cases)
        EXPECT_EQ(game::UserCenterView::RmbText(c.money), c.text) << c.money;
}

TEST_F(UserCenterTest, ShowsThePlayerAndOpensThePanelsOfItsButtons) {
    Player().Money = 12345;
    Player().PlayerLevel = 7;
    game::UserCenterView* view = OpenView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Name->text, Player().NickName);
    EXPECT_EQ(view->Id->text, Player().Id);
    world.Step();
    EXPECT_EQ(view->Lv->text, "7");
    // 12345 / 10000 is shown with all four decimals here, and rounded to two in the RMB text.
    EXPECT_EQ(view->Money->text, "1.2345元");
    EXPECT_EQ(view->RMB->text, "≈1.23元");

    struct Case {
        const char* button;
        const char* panel;
    } cases[] = {{"WithDrawBtn", "ui_withdraw"},
                 {"LevelUpGetMoneyBtn", "ui_levelupreward"},
                 {"HandBookBtn", "ui_pig"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(world.Click(std::string("ui_usercenter/Window/") + c.button)) << c.button;
        EXPECT_EQ(ui()->CurrentUI()->gameObject()->name(), c.panel);
        ui()->CloseUI();  // back to the user centre
        EXPECT_EQ(ui()->CurrentUI(), view);
    }
}

TEST_F(UserCenterTest, InAuditModeTheMusicSwitchDoesNotRespondButTheEffectSwitchDoes) {
    game::AudioManager* audio = game::AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    game::UserCenterView* view = OpenView();
    ASSERT_TRUE(view->MusicToggle->isOn());
    // Audit mode starts after the panel was opened, so the switch has to respect the mode at the
    // click, not only at opening.
    sdk->SetInAudit(true);
    ASSERT_TRUE(world.Click("ui_usercenter/Window/MusicToggle"));
    ASSERT_TRUE(world.Click("ui_usercenter/Window/EffectToggle"));
    // In these settings 0 means on and 1 means off.
    EXPECT_EQ(audio->GetSoundInfo(), 0) << "music stays on";
    EXPECT_TRUE(view->MusicToggle->isOn()) << "the switch does not move";
    EXPECT_TRUE(view->MusicOn->activeSelf());
    EXPECT_EQ(audio->GetSoundEffectInfo(), 1) << "effects off";
    EXPECT_TRUE(view->EffectOff->activeSelf());
    EXPECT_FALSE(view->EffectOn->activeSelf());

    sdk->SetInAudit(false);
    ASSERT_TRUE(world.Click("ui_usercenter/Window/MusicToggle"));
    EXPECT_EQ(audio->GetSoundInfo(), 1);
    EXPECT_TRUE(view->MusicOff->activeSelf());
}

}  // namespace
}  // namespace cashtest
