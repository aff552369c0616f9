#include "game/activities/research/research_layout.h"

#include "game/activities/research/research_view.h"
#include "game/ui/layout.h"
#include "game/ui/panel_catalogue.h"

namespace game {

namespace {

constexpr glm::vec2 kWindow{660, 900};
constexpr glm::vec2 kRow{600, 116};
constexpr float kRowHeight = 124.f;
constexpr engine::Color kRowColor{0.98f, 0.9f, 0.74f, 1.f};
constexpr engine::Color kBrown{0.45f, 0.3f, 0.18f, 1.f};

// One line: icon, name and level on top, the effect below, the price on the buy button.
void BuildResearItem(engine::GameObject& root) {
    root.transform().size = kRow;
    layout::Image("Bg", &root, {0, 0}, kRow, "panel_bg", kRowColor)->raycastTarget = false;
    auto* item = root.AddComponent<ResearItem>();
    item->Icon = layout::Image("Icon", &root, {-240, 0}, {88, 88});
    item->Icon->raycastTarget = false;
    item->Name = layout::Label("Name", &root, {-90, 24}, {170, 40}, "", 30);
    item->Name->alignment = engine::Text::Align::Left;
    item->Name->bold = true;
    item->Level = layout::Label("Level", &root, {40, 24}, {90, 40}, "", 26, kBrown);
    item->Level->alignment = engine::Text::Align::Left;
    item->DesLabel = layout::Label("DesLabel", &root, {-45, -24}, {260, 36}, "", 24, kBrown);
    item->DesLabel->alignment = engine::Text::Align::Left;
    item->BuyBtn = layout::Button("BuyBtn", &root, {205, 0}, {170, 76}, "btn_yellow");
    auto* buy = item->BuyBtn->gameObject();
    layout::Image("GoldIcon", buy, {-50, 0}, {38, 38}, "ui_icon_jb")->raycastTarget = false;
    item->ConsumeLabel = layout::Label("ConsumeLabel", buy, {18, 0}, {100, 40}, "", 28);
}

}  // namespace

UIBase* BuildResearchView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, kWindow, "研究");
    auto* view = panel->AddComponent<ResearchView>();
    view->CloseBtn = window->transform().Find("CloseBtn")->GetComponent<engine::Button>();
    view->Anima = window->AddComponent<engine::Animator>();
    PopBack::AddState(view->Anima);
    view->Grid = layout::ScrollList("Scroll", "Grid", window, {0, 370}, {kRow.x, 790});
    view->Scroll = view->Grid->parent()->GetComponent<engine::ScrollRect>();
    view->RowHeight = kRowHeight;
    view->GoldLabel = layout::Label("GoldLabel", window, {0, -410}, {400, 40}, "", 26, kBrown);
    view->ResearItemPrefab = engine::Template{"ResearItem", BuildResearItem};
    return view;
}

}  // namespace game
