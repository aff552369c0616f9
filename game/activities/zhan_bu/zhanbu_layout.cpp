/*
 * Builds the widget tree of the fortune panel and stores the widgets in the pointers of a
 * ZhanbuView. BuildZhanbuView makes the window, the ring of slots, the price labels and the tap
 * mask, then BuildSheet adds the hidden result sheet inside the window. The view relies on what is
 * set here: the child name "active" in the slots, the order of the slots and reward cells, and the
 * "popBack" clip on both animations.
 */
#include "game/activities/zhan_bu/zhanbu_layout.h"

#include <cmath>

#include "game/activities/zhan_bu/zhanbu_view.h"
#include "game/ui/layout.h"
#include "game/ui/panel_frame.h"

namespace game {

namespace {

constexpr glm::vec2 kWindow{660, 900};
constexpr glm::vec2 kRingCentre{0, 120};
constexpr float kRingRadius = 205.f;
constexpr int kSlots = 8;
constexpr int kRewardCells = 3;
constexpr float kPi = 3.14159265358979f;
// The eight trigrams, one on each slot of the ring.
constexpr const char* kSlotNames[kSlots] = {"乾", "兑", "离", "震", "巽", "坎", "艮", "坤"};
constexpr engine::Color kGreyText{0.45f, 0.4f, 0.35f, 1.f};

// Slots clockwise from the top.
engine::GameObject* BuildSlot(engine::GameObject* ring, int i) {
    // The angle falls by 45 degrees per slot, starting at 90: slot 0 lands at (0, 205), slot 2 at
    // (205, 0) and slot 4 at (0, -205).
    float angle = (90.f - 360.f / kSlots * static_cast<float>(i)) * kPi / 180.f;
    glm::vec2 pos{kRingRadius * std::cos(angle), kRingRadius * std::sin(angle)};
    auto* slot = layout::Picture("Slot" + std::to_string(i), ring, pos, {100, 100}, "ui_zhanbu_slot");
    // ZhanbuView looks this child up by its name to move the highlight, so renaming it stops the
    // light without an error.
    layout::Picture("active", slot->gameObject(), {0, 0}, {112, 112}, "ui_zhanbu_active")->gameObject()->SetActive(false);
    layout::Label("Name", slot->gameObject(), {0, 0}, {90, 90}, kSlotNames[i], 44, {0.3f, 0.2f, 0.15f, 1.f});
    return slot->gameObject();
}

void BuildSheet(ZhanbuView* view, engine::GameObject* window) {
    auto* sheet = layout::Node("GetPanel", window, {0, 0}, kWindow);
    view->GetPanel = sheet;
    layout::Image("Dim", sheet, {0, 0}, kWindow, "", {0, 0, 0, 0.5f});
    auto* box = layout::Image("Box", sheet, {0, 30}, {560, 660}, "panel_bg", {1.f, 0.98f, 0.93f, 1.f})->gameObject();
    view->GetAnima = sheet->AddComponent<engine::LegacyAnimation>();
    // The clip is the closing animation; ZhanbuView plays it by hand when the sheet goes away.
    view->GetAnima->playAutomatically = false;
    view->GetAnima->AddClip(ZhanbuView::PopBack, ZhanbuView::PopBackSeconds);
    layout::Label("Title", box, {0, 285}, {400, 50}, "占卜结果", 32);
    view->CloseGetBtn = layout::Button("CloseGetBtn", box, {240, 290}, {60, 60}, "btn_close", "X");
    view->Ji = layout::Picture("Ji", box, {0, 165}, {150, 150}, "ui_zhanbu_ji")->gameObject();
    view->Xiong = layout::Picture("Xiong", box, {0, 165}, {150, 150}, "ui_zhanbu_xiong")->gameObject();
    for (int i = 0; i < kRewardCells; ++i) {
        // The centres start at -170, 0 and 170. ShowGetView moves them along x again to suit the
        // number of rewards.
        auto* cell = layout::Node("RewardItem" + std::to_string(i), box,
                                  {-170.f + 170.f * static_cast<float>(i), -5}, {150, 150});
        auto* item = cell->AddComponent<ZhanbuItem>();
        item->Icon = layout::Picture("Icon", cell, {0, 20}, {96, 96}, "");
        item->Label = layout::Label("Label", cell, {0, -55}, {150, 36}, "", 26);
        view->RewardItems.push_back(item);
    }
    view->ADGetBtn = layout::Button("ADGetBtn", box, {0, -140}, {320, 84}, "ui_btn_double", "看视频双倍领取");
    view->GetBtn = layout::Button("GetBtn", box, {0, -245}, {240, 70}, "ui_btn_get", "直接领取");
    sheet->SetActive(false);
}

}  // namespace

UIBase* BuildZhanbuView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, kWindow, "占卜");
    auto* view = panel->AddComponent<ZhanbuView>();
    view->CloseBtn = window->transform().Find("CloseBtn")->GetComponent<engine::Button>();
    view->RootAnima = window->AddComponent<engine::LegacyAnimation>();
    view->RootAnima->playAutomatically = false;
    view->RootAnima->AddClip(ZhanbuView::PopBack, ZhanbuView::PopBackSeconds);

    auto* ring = layout::Node("Ring", window, kRingCentre, {2 * kRingRadius + 120, 2 * kRingRadius + 120});
    // The position in the list is the slot number that HighlightedSlot returns and the order in
    // which the light travels.
    for (int i = 0; i < kSlots; ++i) view->list.push_back(BuildSlot(ring, i));
    view->ZhanbuBtn = layout::Button("ZhanbuBtn", ring, {0, 0}, {170, 170}, "ui_roulette_hub", "占卜");

    view->Desc = layout::Label("Desc", window, {0, -195}, {600, 80}, "", 24, kGreyText);
    view->Left = layout::Label("Left", window, {0, -275}, {400, 44}, "", 30, {0.7f, 0.45f, 0.05f, 1.f});
    // Cost sits on the same spot as Left; BindValue shows one of the two, depending on audit mode.
    view->Cost = layout::Label("Cost", window, {0, -275}, {560, 44}, "", 28, {0.2f, 0.45f, 0.75f, 1.f});
    // As a child of Left, the gold icon disappears together with the gold count in audit mode.
    layout::Picture("GoldIcon", view->Left->gameObject(), {-48, 0}, {40, 40}, "ui_icon_jb");

    // An almost transparent image over the whole screen that keeps taps from the window while the
    // light runs. OnEnter hides it until then.
    view->mask = layout::Image("mask", panel, {0, 0}, layout::kScreen, "", {0, 0, 0, 0.01f})->gameObject();
    BuildSheet(view, window);
    return view;
}

}  // namespace game
