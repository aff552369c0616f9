#include "game/activities/task/task_layout.h"

#include "game/activities/task/task_grid_item.h"
#include "game/activities/task/task_view.h"
#include "game/ui/layout.h"
#include "game/ui/panel_catalogue.h"

namespace game {

namespace {

constexpr glm::vec2 kWindow{660, 900};
constexpr glm::vec2 kRow{610, 140};
constexpr glm::vec2 kRowButton{150, 64};
constexpr engine::Color kInk{0.30f, 0.22f, 0.15f, 1.f};
constexpr engine::Color kMuted{0.55f, 0.48f, 0.40f, 1.f};

TaskTab BuildTab(engine::GameObject* window, ETaskTabType type, const char* name, const char* caption,
                 float x) {
    TaskTab tab;
    tab.TabType = type;
    tab.Button = layout::Button(name, window, {x, 330}, {196, 70}, "ui_tab_off");
    engine::GameObject* button = tab.Button->gameObject();
    auto* selected = layout::Image("SelectedObj", button, {0, 0}, {196, 70}, "ui_tab_on");
    selected->raycastTarget = false;
    tab.SelectedObj = selected->gameObject();
    tab.showText = layout::Label("showText", button, {0, 0}, {190, 60}, caption, 28, engine::colors::white);
    tab.CanRewardObj = layout::RedPoint("CanRewardObj", button);
    return tab;
}

void BuildRow(engine::GameObject& root) {
    root.transform().size = kRow;
    auto* bg = layout::Image("Bg", &root, {0, 0}, {kRow.x, kRow.y - 10}, "ui_list_row");
    bg->raycastTarget = false;
    auto* item = root.AddComponent<TaskGridItem>();

    item->RewardIcon = layout::Image("RewardIcon", &root, {-245, 14}, {76, 76});
    item->RewardIcon->raycastTarget = false;
    item->RewardName = layout::Label("RewardName", &root, {-245, -44}, {120, 30}, "", 20, kInk);

    item->TaskDes = layout::Label("TaskDes", &root, {-35, 30}, {320, 40}, "", 24, kInk);
    item->TaskDes->alignment = engine::Text::Align::Left;
    item->Progress = layout::Slider("Progress", &root, {-30, -12}, {290, 22});
    item->ProgressNum = layout::Label("ProgressNum", &root, {-30, -44}, {290, 30}, "", 20, kMuted);
    item->ProgressNum->alignment = engine::Text::Align::Left;

    item->GetBtn = layout::Button("GetBtn", &root, {205, 0}, kRowButton, "ui_btn_lq_1", "领取");
    item->GotoBtn = layout::Button("GotoBtn", &root, {205, 0}, kRowButton, "btn_blue", "前往");
    item->Rewarded =
        layout::Label("Rewarded", &root, {205, 0}, kRowButton, "已领取", 28, kMuted)->gameObject();
}

}  // namespace

UIBase* BuildTaskView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, kWindow, "任务");
    auto* view = panel->AddComponent<TaskView>();
    view->CloseBtn = window->transform().Find("CloseBtn")->GetComponent<engine::Button>();
    view->Tabs = {BuildTab(window, ETaskTabType::DailyTask, "DailyTab", "每日任务", -205),
                  BuildTab(window, ETaskTabType::Archivement, "ArchivementTab", "成就", 0),
                  BuildTab(window, ETaskTabType::Bonus, "BonusTab", "奖励任务", 205)};
    view->Grid = layout::ScrollList("TaskScroll", "Grid", window, {0, 280}, {kRow.x, 710});
    view->TaskTemp = engine::Template{"TaskTemp", BuildRow};
    return view;
}

}  // namespace game
