#include "game/activities/technology/technology_layout.h"

#include "game/activities/list_panel.h"
#include "game/activities/technology/technology_ui_base.h"
#include "game/ui/layout.h"

namespace game {

namespace {

constexpr float kRow = 160.f;
constexpr float kRowHeight = 170.f;
constexpr glm::vec2 kStateBtn{170, 70};
constexpr float kStateX = 200.f;
constexpr engine::Color kBrown = listpanel::kBrown;
using listpanel::LeftLabel;

// The right-hand column: one object per state. Waiting, collectable and done
// sit in stateGameObj, which hides while the study runs; the running state
// holds the bar and the button that says the study is under way.
void BuildStates(TechnologyItem* item, engine::GameObject& root) {
    item->stateGameObj = layout::Node("stateGameObj", &root, {kStateX, 0}, {kStateBtn.x, 120});
    auto* wait = layout::Node("WaitStudy", item->stateGameObj);
    item->StudyBtn = layout::Button("StudyBtn", wait, {0, 0}, kStateBtn, "btn_green", "开始研究");
    auto* study = layout::Node("UnderStudy", &root, {kStateX, 0});
    item->StudingBtn = layout::Button("StudingBtn", study, {0, 14}, kStateBtn, "btn_blue", "研究中");
    item->Progress = layout::Slider("Progress", study, {0, -44}, {kStateBtn.x, 18});
    auto* reward = layout::Node("CanReward", item->stateGameObj);
    item->CanReward = layout::Button("CanReward", reward, {0, 0}, kStateBtn, "btn_yellow", "领取");
    auto* done = layout::Node("AlreadyReward", item->stateGameObj);
    layout::Label("Done", done, {0, 0}, kStateBtn, "今日已完成", 26, kBrown);
    item->StateGos[0] = wait;
    item->StateGos[1] = study;
    item->StateGos[2] = reward;
    item->StateGos[3] = done;
}

// One study: icon with a video badge on its top-left corner (clear of the
// name), name and reward on top, the day's uses
// and the time left below, the state's button on the right.
void BuildTechnologyItem(engine::GameObject& root) {
    listpanel::RowBackground(root, kRow);
    auto* item = root.AddComponent<TechnologyItem>();
    item->Icon = layout::Image("Icon", &root, {-240, 8}, {96, 96});
    item->Icon->raycastTarget = false;
    auto* badge = layout::Image("ADIcon", &root, {-266, 46}, {44, 30}, "ui_btn_ad");
    badge->raycastTarget = false;
    layout::Label("Text", badge->gameObject(), {0, 0}, {44, 30}, "视频", 18, engine::colors::white);
    item->ADIcon = badge->gameObject();
    item->desc = LeftLabel("desc", &root, {-95, 46}, {170, 40}, 30);
    item->desc->bold = true;
    item->awardTypeIcon = layout::Image("awardTypeIcon", &root, {10, 46}, {36, 36});
    item->awardTypeIcon->raycastTarget = false;
    item->earningValue = LeftLabel("earningValue", &root, {72, 46}, {80, 36}, 20, kBrown);
    item->techtimes = LeftLabel("techtimes", &root, {-70, 0}, {220, 32}, 24, kBrown);
    item->LeaveTime = LeftLabel("LeaveTime", &root, {-70, -44}, {220, 34}, 26);
    BuildStates(item, root);
}

}  // namespace

UIBase* BuildTechnologyView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    listpanel::Frame frame = listpanel::Build(panel, "科技研究", "ContentTrans", 770, "");
    auto* view = panel->AddComponent<TechnologyUIBase>();
    view->CloseBtn = frame.close;
    view->Anima = frame.window->AddComponent<engine::Animator>();
    PopBack::AddState(view->Anima);
    view->ContentTrans = frame.content;
    view->Scroll = frame.scroll;
    view->RowHeight = kRowHeight;
    view->technoItemGo = engine::Template{"TechnologyItem", BuildTechnologyItem};
    return view;
}

}  // namespace game
