/*
 * Decides which tasks the panel lists, builds their rows and keeps the tab marks current. The
 * first entry with a player collects the table's task ids; after that, BindValue filters and sorts
 * them for the selected tab, replaces the row objects and works out the red points. A row's claim
 * calls back into BindValue, so rows can be replaced while one of their own click handlers is
 * still running. The lists hold ids, and Item fetches the record afresh each time.
 */
#include "game/activities/task/task_view.h"

#include <algorithm>

#include "game/activities/task/task_grid_item.h"
#include "game/foundation/extension.h"
#include "game/foundation/table_manager.h"
#include "game/platform/sdk_manager.h"
#include "game/rewards/reward_support.h"

namespace game {

namespace {

constexpr float kRowHeight = 150.f;

int SortOf(const TaskItemData* item) {
    const TaskConfig* config = item ? item->Config() : nullptr;
    return config ? config->sort : 0;
}

}  // namespace

void TaskTab::BindValue(bool selected, bool canReward) const {
    if (SelectedObj) SelectedObj->SetActive(selected);
    if (CanRewardObj) CanRewardObj->SetActive(canReward);
}

void TaskView::Init() {
    rewards::Bind(this, CloseBtn, &TaskView::ClickClose);
    // Indexed like Tabs; the bound of 3 in the loop below is the length of this array and must
    // change with it.
    void (TaskView::*handlers[])() = {&TaskView::ClickDaily, &TaskView::ClickArchivement,
                                      &TaskView::ClickBonus};
    for (size_t i = 0; i < Tabs.size() && i < 3; ++i)
        rewards::Bind(this, Tabs[i].Button, handlers[i]);
}

void TaskView::OnEnter(const UIArgs& args) {
    UIBase::OnEnter(args);
    _tabType = ETaskTabType::DailyTask;
    _player = rewards::Player();
    if (!_player) return;
    if (!_allListBuilt) {
        _allListBuilt = true;
        if (auto table = TableManager::GetTable<TaskTbl>())
            for (const TaskConfig& row : table->list) {
                // Called for its side effect: the record has to exist before the save below and
                // before the rows refer to it.
                _player->TaskData.GetTask(row.taskId);
                _allList.push_back(row.taskId);
            }
        rewards::SavePlayer();
    }
    BindValue();
    if (auto* sdk = SDKManager::Instance()) sdk->PlayBannerAd();
}

TaskItemData* TaskView::Item(const std::string& taskId) const {
    return _player ? &_player->TaskData.GetTask(taskId) : nullptr;
}

void TaskView::BindValue() {
    InitGrid();
    BindTab();
}

// Highest sort first, because InitGrid keeps the first eligible task of each type. Equal sorts
// stay in their existing order.
void TaskView::SortAllList() {
    std::stable_sort(_allList.begin(), _allList.end(),
                     [this](const std::string& a, const std::string& b) {
                         return SortOf(Item(a)) > SortOf(Item(b));
                     });
}

void TaskView::SortCurrentList() {
    // Unclaimed first, then finished first, then by sort ascending.
    std::stable_sort(_currentList.begin(), _currentList.end(),
                     [this](const std::string& a, const std::string& b) {
                         // Neither pointer can be null here, as InitGrid returns before sorting
                         // when there is no player.
                         const TaskItemData* x = Item(a);
                         const TaskItemData* y = Item(b);
                         if (x->Rewarded != y->Rewarded) return !x->Rewarded;
                         if (x->Finished() != y->Finished()) return x->Finished();
                         return SortOf(x) < SortOf(y);
                     });
}

void TaskView::InitGrid() {
    _currentList.clear();
    if (!_player) return;
    // Every record exists before pointers to them are compared.
    for (const std::string& id : _allList) _player->TaskData.GetTask(id);
    SortAllList();
    std::vector<int> typesShown;
    for (const std::string& id : _allList) {
        const TaskItemData* task = Item(id);
        const TaskConfig* config = task->Config();
        if (!config || config->tabType != static_cast<int>(_tabType)) continue;
        // One row per task type. Take a chain of one type with sorts 1, 2 and 3 where only the
        // first is claimed: 3 is skipped because its predecessor 2 is unclaimed, 2 is shown, and 1
        // is then dropped because its type is already on show.
        if (std::find(typesShown.begin(), typesShown.end(), config->taskType) != typesShown.end())
            continue;
        if (!config->preTaskId.empty()) {
            // Only a task of the table can unlock a successor.
            auto pre = std::find(_allList.begin(), _allList.end(), config->preTaskId);
            if (pre == _allList.end()) continue;
            const TaskItemData* before = Item(*pre);
            if (!before->Finished() || !before->Rewarded) continue;
        }
        // Noted only after the predecessor check, so that a locked task does not use up the place
        // of its type.
        typesShown.push_back(config->taskType);
        _currentList.push_back(id);
    }
    SortCurrentList();

    // The old rows go at the end of the frame (a claim rebuilds the rows from
    // inside one of their own click handlers); hidden now, they are neither
    // drawn nor found.
    for (auto it = _rowObjects.rbegin(); it != _rowObjects.rend(); ++it) {
        (*it)->SetActive(false);
        engine::GameObject::Destroy(*it);
    }
    _rowObjects.clear();
    _taskList.clear();
    if (!Grid || !TaskTemp.build) return;
    for (size_t i = 0; i < _currentList.size(); ++i) {
        engine::GameObject* row = engine::World::Instantiate(TaskTemp, Grid);
        // Places the row by its centre, half a row down from the top: the first lies at -75, the
        // second at -225.
        row->transform().localPosition = {0.f, -kRowHeight * (static_cast<float>(i) + 0.5f), 0.f};
        row->SetActive(true);
        _rowObjects.push_back(row);
        auto* item = row->GetComponent<TaskGridItem>();
        if (!item) continue;
        // The row's callback goes through a reference that is checked on use, since it may run
        // after the view is gone.
        engine::Ref<TaskView> self = ref<TaskView>();
        item->Init(_currentList[i], [self] {
            if (TaskView* view = self.get()) view->BindValue();
        });
        _taskList.push_back(item);
    }
    // The content height sets how far the list scrolls; four rows make 600.
    Grid->transform().size.y = kRowHeight * static_cast<float>(_currentList.size());
    Grid->transform().localPosition.y = 0.f;  // back to the top
}

void TaskView::BindTab() {
    bool audit = rewards::InAudit();
    for (const TaskTab& tab : Tabs) {
        bool canReward = false;
        for (const std::string& id : _allList) {
            const TaskItemData* task = Item(id);
            const TaskConfig* config = task ? task->Config() : nullptr;
            // Runs over the whole task list, not the rows on show, so a tab that is not selected
            // gets its red point as well.
            canReward |= config && config->tabType == static_cast<int>(tab.TabType) &&
                         task->Finished() && !task->Rewarded;
        }
        tab.BindValue(tab.TabType == _tabType, canReward);
        if (tab.Button)
            tab.Button->gameObject()->SetActive(!(audit && tab.TabType == ETaskTabType::Bonus));
    }
}

void TaskView::SelectTab(ETaskTabType tab) {
    // Tapping the current tab again changes nothing, which spares a rebuild and keeps the scroll
    // position.
    if (_tabType == tab) return;
    _tabType = tab;
    InitGrid();
    BindTab();
}

void TaskView::ClickDaily() {
    SelectTab(ETaskTabType::DailyTask);
}
void TaskView::ClickArchivement() {
    SelectTab(ETaskTabType::Archivement);
}
void TaskView::ClickBonus() {
    SelectTab(ETaskTabType::Bonus);
}

void TaskView::ClickClose() {
    rewards::CloseUI();
}

}  // namespace game
