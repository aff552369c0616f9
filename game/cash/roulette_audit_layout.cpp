/*
 * Builds the wheel panel's widgets in code and hands them to a RouletteAuditView through its
 * public pointers. The main window comes first, then two hidden overlays: the question before a
 * multiple draw and the box with its result. The view shows and hides those overlays later and
 * fills in the labels left empty here. Count must be set before the overlays are built, because
 * the question's text contains the price.
 */
#include "game/cash/roulette_audit_layout.h"

#include "game/cash/roulette_audit_view.h"
#include "game/ui/layout.h"
#include "game/ui/panel_frame.h"

namespace game {

namespace {

// Shared by the panel frame and the overlays, so that a dimmed backdrop covers exactly the window.
constexpr glm::vec2 kWindow{620, 820};
constexpr engine::Color kGreyText{0.45f, 0.4f, 0.35f, 1.f};

// A box over the window: a dimmed backdrop that takes every touch, and a frame.
engine::GameObject* Overlay(const std::string& name, engine::GameObject* window, glm::vec2 size) {
    // Callers fetch the frame by the name "Box" to place their content, so that name must match
    // their Find calls. The node is returned hidden.
    auto* root = layout::Node(name, window, {0, 0}, kWindow);
    layout::Image("Dim", root, {0, 0}, kWindow, "", {0, 0, 0, 0.5f});
    layout::Image("Box", root, {0, 0}, size, "panel_bg", {1.f, 0.98f, 0.93f, 1.f});
    root->SetActive(false);
    return root;
}

// Slot 1 sits in the centre for a single kind of prize; slots 2 and 3 sit 110 to either side for
// two kinds. Slot 1 would overlap the others' labels, so the view shows either it or the pair.
void BuildTenResult(RouletteAuditView* view, engine::GameObject* window) {
    view->TenRewardGO = Overlay("TenRewardGO", window, {520, 440});
    engine::GameObject* box = view->TenRewardGO->transform().Find("Box");
    layout::Label("Title", box, {0, 160}, {400, 50}, "十连抽获得", 32);
    view->CBtn = layout::Button("CBtn", box, {220, 180}, {56, 56}, "btn_close", "X");
    view->Icon1 = layout::Picture("Icon1", box, {0, 40}, {110, 110}, "");
    view->Count1 = layout::Label("Count1", box, {0, -50}, {200, 50}, "", 36);
    view->Icon2 = layout::Picture("Icon2", box, {-110, 40}, {110, 110}, "");
    view->Count2 = layout::Label("Count2", box, {-110, -50}, {200, 50}, "", 36);
    view->Icon3 = layout::Picture("Icon3", box, {110, 40}, {110, 110}, "");
    view->Count3 = layout::Label("Count3", box, {110, -50}, {200, 50}, "", 36);
    view->SBtn = layout::Button("SBtn", box, {0, -150}, {220, 76}, "ui_btn_get", "确定");
}

void BuildConfirmation(RouletteAuditView* view, engine::GameObject* window) {
    view->Tips = Overlay("Tips", window, {520, 380});
    engine::GameObject* box = view->Tips->transform().Find("Box");
    layout::Label("Title", box, {0, 130}, {400, 50}, "十连抽", 32);
    // The total is written once, from Count at build time; changing Count later would leave this
    // text behind, while the Price label is refreshed on every entry.
    layout::Label("Ask", box, {0, 30}, {460, 90},
                  "确定花费" + std::to_string(view->Count * RouletteAuditView::TenSpins) + "钻石抽十次吗？",
                  28);
    view->QBtn = layout::Button("QBtn", box, {-115, -110}, {190, 76}, "btn_yellow", "取消");
    view->SureBtn = layout::Button("SureBtn", box, {115, -110}, {190, 76}, "ui_btn_get", "确定");
}

}  // namespace

UIBase* BuildRouletteAuditView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, kWindow, "幸运转盘");
    auto* view = panel->AddComponent<RouletteAuditView>();
    view->Count = 100;
    // Relies on the panel frame having a child named "CloseBtn" with a Button on it; neither
    // lookup is checked.
    view->CloseBtn = window->transform().Find("CloseBtn")->GetComponent<engine::Button>();

    layout::Picture("Wheel", window, {0, 110}, {380, 380}, "ui_roulette_table");
    layout::Picture("WheelIcon", window, {0, 110}, {150, 150}, "ui_icon1_zuanshi");
    layout::Picture("Pointer", window, {0, 305}, {40, 50}, "ui_roulette_pointer");
    view->Message = layout::Label("Message", window, {0, -112}, {560, 40}, "", 24, kGreyText);
    layout::Label("PriceTitle", window, {-60, -165}, {200, 44}, "每次消耗", 28);
    layout::Picture("PriceIcon", window, {30, -165}, {40, 40}, "ui_icon1_zuanshi");
    view->Price = layout::Label("Price", window, {95, -165}, {100, 44}, "", 30, {0.2f, 0.45f, 0.75f, 1.f});
    view->GoBtn = layout::Button("GoBtn", window, {-135, -275}, {240, 86}, "ui_btn_get", "抽一次");
    view->TenGoBtn = layout::Button("TenGoBtn", window, {135, -275}, {240, 86}, "btn_yellow", "抽十次");

    BuildConfirmation(view, window);
    BuildTenResult(view, window);
    return view;
}

}  // namespace game
