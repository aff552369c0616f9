#include "game/cash/cash_popups_layout.h"

#include "game/cash/boss_get_money_view.h"
#include "game/cash/get_money_view.h"
#include "game/ui/layout.h"
#include "game/ui/panel_frame.h"

namespace game {

namespace {

constexpr engine::Color kCashRed{0.85f, 0.16f, 0.14f, 1.f};

// Needs the frame to hold a child named "CloseBtn" with a Button on it; neither lookup is checked.
engine::Button* FrameCloseButton(engine::GameObject* window) {
    return window->transform().Find("CloseBtn")->GetComponent<engine::Button>();
}

}  // namespace

UIBase* BuildGetMoneyView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, {600, 640}, "恭喜获得红包");
    auto* view = panel->AddComponent<GetMoneyView>();
    view->CloseBtn = FrameCloseButton(window);
    view->MoneyIcon = layout::Image("MoneyIcon", window, {0, 120}, {140, 140}, "ui_icon_hb");
    view->MoneyIcon->raycastTarget = false;
    view->MoneyCount = layout::Label("MoneyCount", window, {0, -10}, {420, 70}, "", 56, kCashRed);
    // This button and the two video buttons share the centre {0, -150}, so only one of them should
    // be visible at a time.
    view->GetBtn = layout::Button("GetBtn", window, {0, -150}, {280, 90}, "ui_btn_get", "领取");
    view->AdGetBtn =
        layout::Button("AdGetBtn", window, {0, -150}, {320, 90}, "ui_btn_ad", "看视频领取");
    // The built-in caption stays empty because this button carries two lines of its own: the offer
    // at y 14 and the amount at y -22.
    view->AdDoubleGetBtn =
        layout::Button("AdDoubleGetBtn", window, {0, -150}, {320, 90}, "ui_btn_double", "");
    layout::Label("Text", view->AdDoubleGetBtn->gameObject(), {0, 14}, {300, 40}, "看视频翻倍领取",
                  28, engine::colors::white);
    view->AdDoubleGetCount = layout::Label("AdDoubleGetCount", view->AdDoubleGetBtn->gameObject(),
                                           {0, -22}, {300, 34}, "", 26, {1.f, 0.92f, 0.4f, 1.f});
    view->SmallGetBtn = layout::Button("SmallGetBtn", window, {0, -245}, {220, 54}, "", "");
    // The clear image makes the button look like plain text while its whole 220 by 54 area remains
    // the button.
    view->SmallGetBtn->gameObject()->GetComponent<engine::Image>()->color = engine::colors::clear;
    layout::Label("Text", view->SmallGetBtn->gameObject(), {0, 0}, {220, 54}, "直接领取", 26,
                  {0.45f, 0.45f, 0.45f, 1.f});
    return view;
}

UIBase* BuildBossGetMoneyView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, {600, 560}, "关卡红包");
    auto* view = panel->AddComponent<BossGetMoneyView>();
    // BossGetMoneyView hides this button on entering and shows it again after its delay.
    view->CloseButton = FrameCloseButton(window);
    layout::Image("MoneyIcon", window, {0, 90}, {140, 140}, "ui_icon_hb")->raycastTarget = false;
    // Filled by the view's OnEnter with the first queued amount, or left empty when nothing is
    // queued.
    view->MoneyCount = layout::Label("MoneyCount", window, {0, -30}, {420, 70}, "", 56, kCashRed);
    view->GetMoneyButton =
        layout::Button("GetMoneyButton", window, {0, -170}, {320, 90}, "ui_btn_ad", "看视频领取");
    return view;
}

RedRecordItem* BuildRedRecordItem(engine::GameObject* parent) {
    // The row is created at the centre of parent, so the caller has to move it when there are
    // several.
    auto* row =
        layout::Image("RedRecordItem", parent, {0, 0}, {600, 80}, "", {1.f, 1.f, 1.f, 0.6f});
    row->raycastTarget = false;
    auto* item = row->gameObject()->AddComponent<RedRecordItem>();
    item->Type = layout::Label("Type", row->gameObject(), {-200, 0}, {180, 60}, "", 26);
    item->Time = layout::Label("Time", row->gameObject(), {10, 0}, {260, 60}, "", 22);
    item->Money = layout::Label("Money", row->gameObject(), {220, 0}, {160, 60}, "", 26, kCashRed);
    return item;
}

}  // namespace game
