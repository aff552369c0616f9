/*
 * Lays out the dividend tree and the ingot box, each a framed window whose widgets are handed to
 * the view component on the panel. Most labels start empty because PigView::BindValue and
 * savemoneyboxView::BindEvent write them when the panel is entered.
 */
#include "game/activities/pig/pig_layout.h"

#include "game/activities/pig/pig_view.h"
#include "game/ui/layout.h"
#include "game/ui/panel_frame.h"

namespace game {

namespace {
const engine::Color kBrown{0.5f, 0.36f, 0.25f, 1.f};
// Relies on BuildPanelFrame having made a child named CloseBtn with a Button on it; a renamed
// child would break both panels.
engine::Button* CloseOf(engine::GameObject* window) {
    return window->transform().Find("CloseBtn")->GetComponent<engine::Button>();
}
}  // namespace

UIBase* BuildPigView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, {640, 900}, "分红树");
    auto* view = panel->AddComponent<PigView>();
    view->CloseBtn = CloseOf(window);
    view->DescGetMoney = layout::Label("DescGetMoney", window, {0, 330}, {560, 44}, "", 24, kBrown);
    // No sprite is given here, since PigView::BindValue picks one by the tree's level.
    view->TreeImage = layout::Image("TreeImage", window, {0, 70}, {400, 400});
    view->TreeImage->raycastTarget = false;
    view->Lv = layout::Label("Lv", window, {0, -160}, {200, 50}, "", 36, {0.3f, 0.55f, 0.2f, 1.f});
    // BindValue sets this to a fraction, so the bar must keep a range from 0 to 1.
    view->Slider = layout::Slider("Slider", window, {0, -215}, {460, 28});
    view->DescCost = layout::Label("DescCost", window, {0, -265}, {560, 40}, "", 26, kBrown);
    view->FeedBtn = layout::Button("FeedBtn", window, {0, -350}, {300, 90}, "btn_green", "施肥");
    return view;
}

UIBase* BuildSaveMoneyBoxView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, {600, 620}, "元宝箱");
    auto* view = panel->AddComponent<savemoneyboxView>();
    view->closeBtn = CloseOf(window);
    layout::Image("Icon", window, {0, 130}, {120, 120}, "ui_icon_yb")->raycastTarget = false;
    view->ybNum = layout::Label("ybNum", window, {0, 30}, {400, 60}, "", 48, {0.85f, 0.55f, 0.1f, 1.f});
    view->qianNum = layout::Label("qianNum", window, {0, -30}, {520, 44}, "", 28, kBrown);
    view->tipsText = layout::Label("tipsText", window, {0, -85}, {540, 40}, "", 24, kBrown);
    // BindEvent replaces this caption through the button's child named Text.
    view->goBtn = layout::Button("goBtn", window, {0, -190}, {300, 90}, "btn_yellow", "去提现");
    return view;
}

}  // namespace game
