#include "game/activities/study_skill/the_study_skill_layout.h"

#include "game/activities/study_skill/the_study_skill_ui_base.h"
#include "game/ui/layout.h"
#include "game/ui/panel_catalogue.h"

namespace game {

namespace {

constexpr glm::vec2 kWindow{660, 900};
constexpr glm::vec2 kRow{600, 112};
constexpr float kRowHeight = 120.f;
constexpr engine::Color kRowColor{0.98f, 0.9f, 0.74f, 1.f};
constexpr engine::Color kBrown{0.45f, 0.3f, 0.18f, 1.f};

// One skill: icon, name and level on top, what it raises below, the price on the button.
void BuildTheStudySkillItem(engine::GameObject& root) {
    root.transform().size = kRow;
    layout::Image("Bg", &root, {0, 0}, kRow, "panel_bg", kRowColor)->raycastTarget = false;
    auto* item = root.AddComponent<TheStudySkillItem>();
    item->Icon = layout::Image("Icon", &root, {-240, 0}, {86, 86});
    item->Icon->raycastTarget = false;
    item->StudyName = layout::Label("StudyName", &root, {-95, 22}, {170, 40}, "", 30);
    item->StudyName->alignment = engine::Text::Align::Left;
    item->StudyName->bold = true;
    item->LvText = layout::Label("LvText", &root, {35, 22}, {90, 40}, "", 26, kBrown);
    item->LvText->alignment = engine::Text::Align::Left;
    item->Desc = layout::Label("Desc", &root, {-50, -24}, {260, 36}, "", 24, kBrown);
    item->Desc->alignment = engine::Text::Align::Left;
    item->StudyBtn = layout::Button("StudyBtn", &root, {205, 0}, {170, 76}, "btn_green");
    auto* buy = item->StudyBtn->gameObject();
    item->MoneyIcon = layout::Image("MoneyIcon", buy, {-50, 0}, {38, 38});
    item->MoneyIcon->raycastTarget = false;
    item->NeedNum = layout::Label("NeedNum", buy, {18, 0}, {100, 40}, "", 28, engine::colors::white);
}

}  // namespace

UIBase* BuildTheStudySkillView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, kWindow, "技能学习");
    auto* view = panel->AddComponent<TheStudySkillUIBase>();
    view->CloseBtn = window->transform().Find("CloseBtn")->GetComponent<engine::Button>();
    view->ContentTrans =
        layout::ScrollList("Scroll", "ContentTrans", window, {0, 370}, {kRow.x, 760});
    view->Scroll = view->ContentTrans->parent()->GetComponent<engine::ScrollRect>();
    view->RowHeight = kRowHeight;
    view->MoneyLabel = layout::Label("MoneyLabel", window, {0, -410}, {400, 40}, "", 26, kBrown);
    view->technoItemGo = engine::Template{"TheStudySkillItem", BuildTheStudySkillItem};
    return view;
}

}  // namespace game
