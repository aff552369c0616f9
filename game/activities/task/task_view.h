#pragma once
// "ui_task": the player's tasks in three tabs (daily tasks, achievements,
// bonus tasks). Each tab shows at most one row per task type: the task with
// the highest sort whose predecessor in its chain is finished and claimed.
// Rows are rebuilt on every entry and tab change; the tab red points count
// every finished, unclaimed task of the tab, shown or not.
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/data/task_data.h"
#include "game/ui/ui_base.h"

namespace game {

struct PlayerData;
class TaskGridItem;

// One tab button with its highlight and red point.
struct TaskTab {
    ETaskTabType TabType = ETaskTabType::DailyTask;
    engine::Button* Button = nullptr;
    engine::GameObject* SelectedObj = nullptr;
    engine::GameObject* CanRewardObj = nullptr;
    engine::Text* showText = nullptr;

    void BindValue(bool selected, bool canReward) const;
};

class TaskView : public UIBase {
public:
    engine::Button* CloseBtn = nullptr;
    engine::GameObject* Grid = nullptr;  // parent of the rows (a scroll view's content)
    engine::Template TaskTemp;           // a row carrying a TaskGridItem
    std::vector<TaskTab> Tabs;           // daily, achievement, bonus

    void Init() override;
    void OnEnter(const UIArgs& args) override;

    void BindValue();
    void InitGrid();
    void BindTab();
    void SortAllList();
    void SortCurrentList();
    void ClickClose();
    void ClickDaily();
    void ClickArchivement();
    void ClickBonus();

    // State for tests and the autoplay player.
    ETaskTabType TabType() const { return _tabType; }
    // The task ids of the rows now shown, top to bottom.
    std::vector<std::string> ShownTasks() const { return _currentList; }
    const std::vector<TaskGridItem*>& Rows() const { return _taskList; }

private:
    void SelectTab(ETaskTabType tab);
    TaskItemData* Item(const std::string& taskId) const;

    std::vector<TaskGridItem*> _taskList;
    std::vector<engine::GameObject*> _rowObjects;
    // Task ids rather than pointers: the records live in a vector of the player
    // record that grows when a table change brings new tasks.
    std::vector<std::string> _allList;
    bool _allListBuilt = false;
    std::vector<std::string> _currentList;
    PlayerData* _player = nullptr;
    ETaskTabType _tabType = ETaskTabType::DailyTask;
};

}  // namespace game
