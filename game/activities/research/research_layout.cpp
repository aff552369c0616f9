/*
 * Builds the research panel's objects and hands their pointers to a ResearchView, which handles
 * what happens later. The rows are not made here: BuildResearItem is stored as a template, and the
 * view makes its rows from it on the first opening. The animator gets its closing state here,
 * since PopBack plays it only where it is registered.
 */
#include "game/activities/research/research_layout.h"

#include "game/activities/list_panel.h"
#include "game/activities/research/research_view.h"
#include "game/ui/layout.h"

namespace game {

namespace {

constexpr float kRow = 116.f;
// The pitch is 8 more than the row's own 116, which leaves a gap between neighbours.
constexpr float kRowHeight = 124.f;

// One line: icon, name and level on top, the effect below, the price on the buy button.
void BuildResearItem(engine::GameObject& root) {
    listpanel::RowBackground(root, kRow);
    auto* item = root.AddComponent<ResearItem>();
    item->Icon = layout::Image("Icon", &root, {-240, 0}, {88, 88});
    item->Icon->raycastTarget = false;
    item->Name = listpanel::LeftLabel("Name", &root, {-90, 24}, {170, 40}, 30);
    item->Name->bold = true;
    item->Level = listpanel::LeftLabel("Level", &root, {40, 24}, {90, 40}, 26, listpanel::kBrown);
    item->DesLabel =
        listpanel::LeftLabel("DesLabel", &root, {-45, -24}, {260, 36}, 24, listpanel::kBrown);
    auto buy = listpanel::Price(root, "BuyBtn", "btn_yellow", "GoldIcon", "ui_icon_jb",
                                "ConsumeLabel", engine::colors::black);
    item->BuyBtn = buy.button;
    item->ConsumeLabel = buy.price;
}

}  // namespace

UIBase* BuildResearchView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    listpanel::Frame frame = listpanel::Build(panel, "研究", "Grid", 750, "GoldLabel");
    auto* view = panel->AddComponent<ResearchView>();
    view->CloseBtn = frame.close;
    view->Anima = frame.window->AddComponent<engine::Animator>();
    PopBack::AddState(view->Anima);
    view->Grid = frame.content;
    view->Scroll = frame.scroll;
    view->GoldLabel = frame.footer;
    // The footer shares its line with the way to the skill studies.
    frame.footer->transform().localPosition.x = -90.f;
    frame.footer->transform().size.x = 300.f;
    // The footer, centred at -90 and 300 wide, ends at x 60; the button, centred at 200 and 170
    // wide, starts at 115, so they stay 55 apart.
    view->SkillBtn = layout::Button("SkillBtn", frame.window, {200, -390}, {170, 50}, "btn_yellow", "技能研究");
    view->RowHeight = kRowHeight;
    view->ResearItemPrefab = engine::Template{"ResearItem", BuildResearItem};
    return view;
}

}  // namespace game
