/*
 * Builds the skill-study panel and describes how one of its rows is made. The builder fills in the
 * view's pointers and hands over a row template; the view creates the rows from it later, once the
 * panel has opened.
 */
#include "game/activities/study_skill/the_study_skill_layout.h"

#include "game/activities/list_panel.h"
#include "game/activities/study_skill/the_study_skill_ui_base.h"
#include "game/ui/layout.h"

namespace game {

namespace {

constexpr float kRow = 112.f;
// Becomes the view's RowHeight. It is 8 more than the row's background, so neighbouring rows do
// not touch.
constexpr float kRowHeight = 120.f;

// One skill: icon, name and level on top, what it raises below, the price on the button.
void BuildTheStudySkillItem(engine::GameObject& root) {
    listpanel::RowBackground(root, kRow);
    auto* item = root.AddComponent<TheStudySkillItem>();
    item->Icon = layout::Image("Icon", &root, {-240, 0}, {86, 86});
    item->Icon->raycastTarget = false;
    item->StudyName = listpanel::LeftLabel("StudyName", &root, {-95, 22}, {170, 40}, 30);
    item->StudyName->bold = true;
    item->LvText = listpanel::LeftLabel("LvText", &root, {35, 22}, {90, 40}, 26, listpanel::kBrown);
    item->Desc = listpanel::LeftLabel("Desc", &root, {-40, -26}, {300, 56}, 20, listpanel::kBrown);
    // The money icon gets no sprite here, because UpdateSomeUI picks it by whether the game is
    // under review.
    auto study = listpanel::Price(root, "StudyBtn", "btn_green", "MoneyIcon", "", "NeedNum",
                                  engine::colors::white);
    item->StudyBtn = study.button;
    item->MoneyIcon = study.icon;
    item->NeedNum = study.price;
}

}  // namespace

UIBase* BuildTheStudySkillView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    listpanel::Frame frame = listpanel::Build(panel, "技能学习", "ContentTrans", 730, "MoneyLabel");
    auto* view = panel->AddComponent<TheStudySkillUIBase>();
    view->CloseBtn = frame.close;
    view->ContentTrans = frame.content;
    view->Scroll = frame.scroll;
    view->MoneyLabel = frame.footer;
    view->RowHeight = kRowHeight;
    // Only the name and the build function are stored. The view makes no rows while build is
    // unset.
    view->technoItemGo = engine::Template{"TheStudySkillItem", BuildTheStudySkillItem};
    return view;
}

}  // namespace game
