/*
 * Builds the widget tree of the phone lottery panel in code and hands the widgets the view works
 * with to WinPhoneView through its fields. BuildWinPhoneView makes the frame, adds the view
 * component, then fills in the board, the exchange list, two overlays and a full-screen mask,
 * using helpers for the repeated parts. No handlers are bound here, and labels and icons that
 * depend on player data start empty for the view to fill. Positions are offsets from the parent's
 * centre, with y growing upwards.
 */
#include "game/activities/win_phone/win_phone_layout.h"

#include "game/activities/win_phone/win_phone_view.h"
#include "game/ui/layout.h"
#include "game/ui/panel_frame.h"

namespace game {

namespace {

constexpr glm::vec2 kWindow{680, 900};
constexpr float kBoardY = 127.f;
// Cells 130 wide at a pitch of 138 leave a gap of 8 between neighbours.
constexpr float kCellStep = 138.f;
constexpr glm::vec2 kCell{130, 130};
// Board cells clockwise from the top-left corner, so the light runs round.
constexpr glm::vec2 kCellAt[WinPhoneView::CellCount] = {{-1, 1}, {0, 1},  {1, 1},   {1, 0},
                                                       {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};
constexpr engine::Color kGreyText{0.45f, 0.4f, 0.35f, 1.f};

// The index is both the object's name and the cell's place on the light's path. Cell 0 lands at
// (-138, 138) and cell 3 at (138, 0). kCellAt has no (0, 0), which leaves the middle free for the
// draw button.
WinPhoneTurnTableItem* BuildCell(engine::GameObject* board, int i) {
    glm::vec2 pos = kCellAt[i] * kCellStep;
    auto* bg = layout::Picture(std::to_string(i), board, pos, kCell, "ui_winphone_cell");
    auto* cell = bg->gameObject()->AddComponent<WinPhoneTurnTableItem>();
    cell->Occlude = layout::Picture("Occlude", bg->gameObject(), {0, 0}, kCell, "ui_winphone_occlude")->gameObject();
    cell->Icon = layout::Picture("Icon", bg->gameObject(), {0, 16}, {70, 70}, "");
    cell->ReardName = layout::Label("ReardName", bg->gameObject(), {0, -44}, {128, 30}, "", 16);
    return cell;
}

DHRedItem* BuildExchangeEntry(engine::GameObject* list, int i) {
    // Four columns 160 apart in two rows: entry 0 is at (-240, 60), entry 5 at (-80, -60). An
    // index of 8 would land on entry 4.
    glm::vec2 pos{-240.f + static_cast<float>(i % 4) * 160.f, i < 4 ? 60.f : -60.f};
    auto* bg = layout::Picture("DHRedItem" + std::to_string(i), list, pos, {150, 110}, "ui_winphone_item_bg");
    auto* entry = bg->gameObject()->AddComponent<DHRedItem>();
    engine::GameObject* obj = bg->gameObject();
    entry->Icon = layout::Picture("Icon", obj, {0, 24}, {56, 56}, "");
    entry->Name = layout::Label("Name", obj, {0, -14}, {146, 24}, "", 16);
    entry->ClipSlider = layout::Slider("ClipSlider", obj, {0, -38}, {120, 14});
    entry->ClipCount = layout::Label("ClipCount", obj, {0, -38}, {120, 16}, "", 14, engine::colors::white);
    return entry;
}

// A box over the window with its own frame and close button.
engine::GameObject* BuildOverlay(const std::string& name, engine::GameObject* window, glm::vec2 size,
                                 const std::string& title, engine::Button** close) {
    // The root is what callers show and hide; content goes under its child "Box", which they look
    // up by that name. For a 600 by 560 box the close button sits at (260, 240).
    auto* root = layout::Node(name, window, {0, 0}, kWindow);
    layout::Image("Dim", root, {0, 0}, kWindow, "", {0, 0, 0, 0.45f});
    auto* box = layout::Image("Box", root, {0, 60}, size, "panel_bg", {1.f, 0.98f, 0.93f, 1.f});
    layout::Label("Title", box->gameObject(), {0, size.y / 2 - 45}, {size.x - 140, 50}, title, 32);
    *close = layout::Button("CloseBtn", box->gameObject(), {size.x / 2 - 40, size.y / 2 - 40},
                            {60, 60}, "btn_close", "X");
    return root;
}

void BuildAddressForm(WinPhoneView* view, engine::GameObject* window) {
    view->AddressGo = BuildOverlay("AddressGo", window, {600, 560}, "收货地址", &view->AddressCloseBtn);
    engine::GameObject* box = view->AddressGo->transform().Find("Box");
    const char* captions[] = {"姓名", "手机号", "地址"};
    // Addresses of the view's fields, so the loop can fill them. The three arrays run in parallel:
    // one index means the same input in each.
    engine::InputField** inputs[] = {&view->NameInput, &view->PhoneInput, &view->AddressInput};
    const char* names[] = {"NameInput", "PhoneInput", "AddressInput"};
    for (int i = 0; i < 3; ++i) {
        float y = 140.f - static_cast<float>(i) * 100.f;
        layout::Label(std::string(names[i]) + "Caption", box, {-215, y}, {110, 40}, captions[i], 26);
        *inputs[i] = layout::Input(names[i], box, {55, y}, {400, 70}, std::string("请输入") + captions[i]);
    }
    // Upper limits only. The view checks the lower ones when editing ends.
    view->PhoneInput->characterLimit = 20;
    view->AddressInput->characterLimit = 60;
    layout::Label("AddressNote", box, {0, -135}, {540, 36}, "地址只保存在本机，用于兑换实物时填写", 20, kGreyText);
    view->GetMessageBtn = layout::Button("GetMessageBtn", box, {0, -210}, {240, 76}, "ui_btn_get", "保存");
}

}  // namespace

UIBase* BuildWinPhoneView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, kWindow, "抽手机");
    auto* view = panel->AddComponent<WinPhoneView>();
    // The frame must already hold a child "CloseBtn" with a Button on it.
    view->Close = window->transform().Find("CloseBtn")->GetComponent<engine::Button>();
    view->TimeText = layout::Label("TimeText", window, {0, 350}, {560, 28}, "", 20, kGreyText);

    auto* board = layout::Node("Board", window, {0, kBoardY}, {3 * kCellStep, 3 * kCellStep});
    // Array order is the order in which the light visits the cells, so it has to follow kCellAt.
    for (int i = 0; i < WinPhoneView::CellCount; ++i)
        view->TurnTableItems[static_cast<size_t>(i)] = BuildCell(board, i);
    view->TurnBtn = layout::Button("TurnBtn", board, {0, 0}, kCell, "ui_btn_mfcj");
    view->TurnAdObj = layout::Picture("TurnAdObj", view->TurnBtn->gameObject(), {0, -44}, {52, 40}, "ui_icon_video")
                          ->gameObject();
    view->TurnCount = layout::Label("TurnCount", window, {0, -98}, {560, 36}, "", 24);

    view->ScrollView = layout::Node("ScrollView", window, {0, -237}, {640, 230});
    // Entry i shows row i of the view's chip table, so the two must keep the same length.
    for (int i = 0; i < WinPhoneView::CellCount; ++i)
        view->DHRedItems[static_cast<size_t>(i)] = BuildExchangeEntry(view->ScrollView, i);

    view->tipsBtn = layout::Button("tipsBtn", window, {-200, -385}, {180, 56}, "btn_yellow", "活动规则");
    view->Address = layout::Button("Address", window, {200, -385}, {180, 56}, "btn_yellow", "收货地址");

    view->tips = BuildOverlay("tips", window, {600, 560}, "活动规则", &view->tipsCloseBtn);
    view->tipsDesc = layout::Label("tipsDesc", view->tips->transform().Find("Box"), {0, -20}, {560, 400}, "", 22);
    BuildAddressForm(view, window);

    // Hung on the panel, not the window, to span the whole screen. The view shows it while the
    // light runs.
    view->Mask = layout::Image("Mask", panel, {0, 0}, layout::kScreen, "", {0, 0, 0, 0.01f})->gameObject();
    return view;
}

}  // namespace game
