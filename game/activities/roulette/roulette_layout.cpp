/*
 * Builds the wheel panel and fills in the fields of RouletteView. The slots and items are children
 * of the wheel, so they turn with it, while the hub and pointer hang on the window and stay put.
 * Items are placed so that the angle the view turns to for an index brings that item under the
 * pointer; both sides take this angle from RestAngle.
 */
#include "game/activities/roulette/roulette_layout.h"

#include <cmath>

#include "game/activities/roulette/roulette_view.h"
#include "game/ui/layout.h"
#include "game/ui/panel_frame.h"

namespace game {

namespace {

constexpr glm::vec2 kWindow{660, 900};
constexpr glm::vec2 kWheelCentre{0, 90};
constexpr float kWheelSize = 460.f;
constexpr float kItemRadius = 162.f;
constexpr int kSegments = 8;
constexpr float kItemScale = 0.7f;
constexpr float kPi = 3.14159265358979f;

// Segment i sits where a turn of i x 45 degrees brings it under the pointer at
// the top of the wheel.
glm::vec2 SegmentPosition(int i) {
    // Angles count anticlockwise from the right, so the top is 90. For i = 2 the rest angle is 90,
    // which gives angle 0 and position (162, 0), on the right; a turn of 90 carries it to the top.
    float angle = (90.f - RouletteView::RestAngle(i)) * kPi / 180.f;
    return {kItemRadius * std::cos(angle), kItemRadius * std::sin(angle)};
}

RouletteItem* BuildItem(engine::GameObject* table, int i) {
    glm::vec2 pos = SegmentPosition(i);
    layout::Picture("Slot" + std::to_string(i), table, pos, {116, 116},
            i % 2 == 0 ? "ui_roulette_slot_a" : "ui_roulette_slot_b");
    // The icons take their native size; the segment is drawn smaller to fit.
    auto* obj = layout::Node("Item" + std::to_string(i), table, pos, {150, 150});
    // At 0.7 the 150 box comes to 105 across, inside the 116 slot.
    obj->transform().localScale = glm::vec3(kItemScale);
    auto* item = obj->AddComponent<RouletteItem>();
    item->Icon = layout::Picture("Icon", obj, {0, 16}, {96, 96}, "");
    item->RewardName = layout::Label("RewardName", obj, {0, -52}, {156, 40}, "", 27);
    return item;
}

}  // namespace

UIBase* BuildRouletteView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, kWindow, "幸运转盘");
    auto* view = panel->AddComponent<RouletteView>();
    view->BackBtn = window->transform().Find("CloseBtn")->GetComponent<engine::Button>();

    auto* table = layout::Picture("Table", window, kWheelCentre, {kWheelSize, kWheelSize}, "ui_roulette_table");
    view->Table = table->gameObject();
    // The order matters: the view shows table row i in Items[i] but stops at the drawn row's
    // index, so row i has to carry index i.
    for (int i = 0; i < kSegments; ++i) view->Items.push_back(BuildItem(view->Table, i));
    layout::Picture("Hub", window, kWheelCentre, {90, 90}, "ui_roulette_hub");
    // The wheel's top edge is at 90 + 230 = 320. The pointer, centred at 328 and 56 high, reaches
    // down to 300, 20 inside the rim.
    layout::Picture("Pointer", window, {kWheelCentre.x, kWheelCentre.y + kWheelSize / 2 + 8}, {44, 56},
            "ui_roulette_pointer");

    view->Go = layout::Button("Go", window, {0, -220}, {280, 90}, "ui_btn_get");
    engine::GameObject* go = view->Go->gameObject();
    view->GoText = layout::Label("GoText", go, {3, 0}, {170, 60}, "抽奖", 34, engine::colors::white)
                       ->gameObject();
    view->AdObj = layout::Picture("AdObj", go, {-92, 0}, {52, 40}, "ui_icon_video")->gameObject();

    layout::Label("LeaveCountTitle", window, {-40, -305}, {240, 40}, "本时段剩余次数：", 26);
    view->LeaveCount = layout::Label("LeaveCount", window, {96, -305}, {70, 40}, "", 28,
                                     {0.85f, 0.25f, 0.15f, 1.f});
    layout::Label("Desc", window, {0, -365}, {600, 40}, "每天00:00、12:00、18:00刷新转盘次数", 22,
                  {0.45f, 0.4f, 0.35f, 1.f});

    // Over everything while the wheel turns, so no other touch gets through.
    view->BigMask = layout::Image("BigMask", panel, {0, 0}, layout::kScreen, "", {0, 0, 0, 0.01f})
                        ->gameObject();
    return view;
}

}  // namespace game
