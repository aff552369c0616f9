/*
 * Builds the object tree of the task panel and hands the created widgets to the view and row
 * components. BuildTaskView makes the frame, the tabs and the scroll list at once, but only stores
 * BuildRow in a template, so rows come into being when the view instantiates it. Filling the
 * widgets and binding the clicks is left to TaskView and TaskGridItem.
 */
#include "game/activities/task/task_layout.h"

#include "game/activities/progress_row.h"
#include "game/activities/task/task_grid_item.h"
#include "game/activities/task/task_view.h"
#include "game/ui/layout.h"
#include "game/ui/panel_frame.h"

namespace game {

namespace {

constexpr glm::vec2 kWindow{660, 900};

TaskTab BuildTab(engine::GameObject* window, ETaskTabType type, const char* name,
                 const char* caption, float x) {
    TaskTab tab;
    tab.TabType = type;
    // Tabs are 196 wide and centred at -205, 0 and 205, which leaves a gap of 9 between
    // neighbours.
    tab.Button = layout::Button(name, window, {x, 330}, {196, 70}, "ui_tab_off");
    engine::GameObject* button = tab.Button->gameObject();
    auto* selected = layout::Image("SelectedObj", button, {0, 0}, {196, 70}, "ui_tab_on");
    // The highlight covers the whole button, so it must not catch the taps meant for it.
    selected->raycastTarget = false;
    tab.SelectedObj = selected->gameObject();
    tab.showText =
        layout::Label("showText", button, {0, 0}, {190, 60}, caption, 28, engine::colors::white);
    tab.CanRewardObj = layout::RedPoint("CanRewardObj", button);
    return tab;
}

void BuildRow(engine::GameObject& root) {
    auto* item = root.AddComponent<TaskGridItem>();
    progressrow::Parts parts = progressrow::Build(
        root, {"RewardIcon", "RewardName", "TaskDes", "Progress", "ProgressNum"});
    item->RewardIcon = parts.icon;
    item->RewardName = parts.rewardName;
    item->TaskDes = parts.desc;
    item->Progress = parts.progress;
    item->ProgressNum = parts.progressText;
    item->GetBtn = progressrow::SlotButton(root, "GetBtn", "ui_btn_lq_1", "领取");
    item->GotoBtn = progressrow::SlotButton(root, "GotoBtn", "btn_blue", "前往");
    item->Rewarded = progressrow::ClaimedMark(root, "Rewarded");
}

}  // namespace

UIBase* BuildTaskView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, kWindow, "任务");
    auto* view = panel->AddComponent<TaskView>();
    // Relies on BuildPanelFrame giving the window a child of exactly this name; the result is used
    // without a null check.
    view->CloseBtn = window->transform().Find("CloseBtn")->GetComponent<engine::Button>();
    // The order matters: TaskView::Init pairs tabs with click handlers by index, not by TabType.
    view->Tabs = {BuildTab(window, ETaskTabType::DailyTask, "DailyTab", "每日任务", -205),
                  BuildTab(window, ETaskTabType::Archivement, "ArchivementTab", "成就", 0),
                  BuildTab(window, ETaskTabType::Bonus, "BonusTab", "奖励任务", 205)};
    view->Grid =
        layout::ScrollList("TaskScroll", "Grid", window, {0, 280}, {progressrow::kRow.x, 685});
    view->TaskTemp = engine::Template{"TaskTemp", BuildRow};
    return view;
}

}  // namespace game
