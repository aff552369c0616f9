/*
 * Builds the orchard panel in code and wires each widget into the component that drives it.
 * BuildBonusView makes the window, the bubbles, the list and the help sheet, and BuildTreeRow is
 * stored as a template that BonusView::Awake instantiates for each table row. The texts left empty
 * here are filled by the components at run time. Pictures laid over buttons have their raycast
 * target switched off so that taps reach the button.
 */
#include "game/activities/orchard/orchard_layout.h"

#include "game/activities/orchard/bonus_view.h"
#include "game/ui/layout.h"
#include "game/ui/panel_frame.h"

namespace game {

namespace {

constexpr glm::vec2 kWindow{660, 900};
// Rows are 156 high but spaced by kRowHeight, 170, which leaves a gap of 14 between neighbours.
constexpr glm::vec2 kRow{600, BonusView::kRowHeight - 14};
const engine::Color kBrown{0.5f, 0.36f, 0.25f, 1.f};

// Builds one row without any table values; BonusView::Awake sets id, cost, money and needcount on
// the GuoyuanItem afterwards.
void BuildTreeRow(engine::GameObject& root) {
    root.transform().size = kRow;
    layout::Image("Bg", &root, {0, 0}, kRow, "", {0.95f, 0.99f, 0.9f, 1.f})->raycastTarget = false;
    auto* item = root.AddComponent<GuoyuanItem>();
    layout::Image("Tree", &root, {-240, 10}, {100, 110}, "ui_icon_tree")->raycastTarget = false;
    item->desc = layout::Label("desc", &root, {-30, 40}, {300, 40}, "", 24);
    item->progress = layout::Slider("progress", &root, {-40, -5}, {260, 22});
    item->progressShow = layout::Label("progressShow", &root, {-40, -42}, {260, 34}, "", 22, kBrown);
    // jsBtn, txBtn, wancheng and zhihui share the spot at x 200, and GuoyuanItem::Update picks
    // which of them show.
    item->jsBtn = layout::Button("jsBtn", &root, {200, 0}, {160, 76}, "btn_green");
    layout::Image("Drop", item->jsBtn->gameObject(), {-45, 0}, {40, 40}, "ui_icon_water")->raycastTarget = false;
    item->energyShow = layout::Label("energyShow", item->jsBtn->gameObject(), {20, 0}, {90, 50}, "", 28,
                                     engine::colors::white);
    item->txBtn = layout::Button("txBtn", &root, {200, 0}, {160, 76}, "btn_yellow", "收获");
    auto* done = layout::Image("wancheng", &root, {200, 0}, {160, 64}, "ui_tag_done");
    done->raycastTarget = false;
    layout::Label("Text", done->gameObject(), {0, 0}, {160, 60}, "已收获", 28, {0.3f, 0.5f, 0.22f, 1.f});
    item->wancheng = done->gameObject();
    // The cover over a tree that cannot be watered now: the watering button
    // greyed, taking the touch.
    auto* cover = layout::Image("zhihui", &root, {200, 0}, {160, 76}, "btn_green");
    // Unlike the row's other pictures, the cover keeps its raycast target, since it has to stop
    // taps from reaching jsBtn beneath.
    cover->gray = true;
    layout::Image("Drop", cover->gameObject(), {-45, 0}, {40, 40}, "ui_icon_water")->raycastTarget = false;
    item->zhihuitext = layout::Label("zhihuitext", cover->gameObject(), {20, 0}, {90, 50}, "", 28,
                                     engine::colors::white);
    layout::Label("Tomorrow", cover->gameObject(), {0, -52}, {200, 28}, "明天再来", 20, kBrown);
    item->zhihui = cover->gameObject();
}

}  // namespace

UIBase* BuildBonusView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, kWindow, "果园");
    auto* view = panel->AddComponent<BonusView>();
    view->CloseButton = window->transform().Find("CloseBtn")->GetComponent<engine::Button>();
    layout::Image("WaterIcon", window, {-230, 330}, {48, 48}, "ui_icon_water")->raycastTarget = false;
    layout::Label("WaterTitle", window, {-150, 330}, {120, 44}, "水滴", 28, kBrown);
    view->waterAmount = layout::Label("waterAmount", window, {-50, 330}, {140, 44}, "0", 32, {0.2f, 0.5f, 0.85f, 1.f});
    view->tipBtn = layout::Button("tipBtn", window, {200, 330}, {120, 56}, "btn_blue", "规则");

    // Seven bubbles in a row; a completed video fills the first empty one.
    auto* bubbles = layout::Node("Bubbles", window, {0, 245}, {620, 100});
    layout::Label("BubbleHint", window, {0, 185}, {560, 32}, "看完视频掉落水滴，点击收集", 22, kBrown);
    for (int i = 0; i < 7; ++i) {
        // Centres the seven bubbles on the middle one: i = 0 gives x = -258, i = 3 gives 0 and i =
        // 6 gives 258. At 80 wide they stand 6 apart.
        auto* bubble = layout::Node("energyitem" + std::to_string(i), bubbles, {(i - 3) * 86.f, 0}, {80, 80});
        auto* add = bubble->AddComponent<AddEnergy>();
        add->btn = layout::Button("btn", bubble, {0, 0}, {80, 80}, "ui_bubble_empty");
        // The filled picture sits over the empty one on the button, so hiding showing reveals the
        // empty bubble.
        auto* full = layout::Image("showing", add->btn->gameObject(), {0, 0}, {80, 80}, "ui_bubble_water");
        full->raycastTarget = false;
        add->showing = full->gameObject();
        add->energyshow = layout::Label("energyshow", add->showing, {0, 0}, {80, 40}, "", 22, engine::colors::white);
        const char* fx[] = {"flyenergy", "flyenergy2", "flyenergy3", "flyenergy4"};
        // The slots run parallel to the names in fx, so both arrays must keep the same order and
        // length.
        engine::GameObject** slots[] = {&add->flyenergy, &add->flyenergy2, &add->flyenergy3, &add->flyenergy4};
        for (int f = 0; f < 4; ++f) {
            auto* drop = layout::Image(fx[f], bubble, {static_cast<float>(f * 8 - 12), 40.f + f * 10}, {24, 24},
                                       "ui_icon_water");
            drop->raycastTarget = false;
            // The drops start hidden; AddEnergy::Fun shows them one after another when water is
            // collected.
            drop->gameObject()->SetActive(false);
            *slots[f] = drop->gameObject();
        }
        // The index matches the number in the bubble's preference key, so reordering the bubbles
        // would move their saved water.
        view->_energyList[static_cast<size_t>(i)] = add;
    }

    // The list is 620 wide, enough for the 600 wide rows.
    view->ItemContent = layout::ScrollList("Scroll", "Content", window, {0, 160}, {kWindow.x - 40, 560});
    // Awake makes rows only if both ItemObj and ItemContent are set, so it has to run after these
    // two lines.
    view->ItemObj = engine::Template{"GuoyuanItem", BuildTreeRow};

    // The help sheet, over the whole window (nothing of the orchard shows
    // half under its edge).
    auto* sheet = layout::Image("tipview", window, {0, 0}, kWindow, "panel_bg", {1.f, 0.98f, 0.92f, 1.f});
    // The component sits on the sheet's own object, which is the object its close button
    // deactivates.
    auto* tips = sheet->gameObject()->AddComponent<guoyuanTips>();
    layout::Label("Title", sheet->gameObject(), {0, kWindow.y / 2 - 70}, {400, 50}, "果园规则", 32);
    tips->tips = layout::Label("tips", sheet->gameObject(), {0, 40}, {kWindow.x - 100, 480}, "", 26, kBrown);
    tips->tips->alignment = engine::Text::Align::Left;
    tips->closebtn = layout::Button("closebtn", sheet->gameObject(), {0, -kWindow.y / 2 + 110}, {240, 80},
                                    "btn_yellow", "知道了");
    view->tipview = sheet->gameObject();
    // Built last, to lie over the rest, and hidden until BonusView::tipClick shows it.
    view->tipview->SetActive(false);
    return view;
}

}  // namespace game
