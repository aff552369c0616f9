/*
 * Counts task progress per player and handles the bookkeeping of claims. Events arrive through
 * AddTaskCount or SetTaskCount, which share one loop over the task table and create entries as
 * needed. RewardRefusal is the gate before a claim; FinishReward does not repeat that check, so
 * callers must ask first.
 */
#include "game/data/task_data.h"

#include <algorithm>

#include "game/data/live_player.h"
#include "game/data/player_data.h"
#include "game/foundation/table_manager.h"

namespace game {

const TaskConfig* TaskItemData::Config() const {
    if (!_looked) {
        _config = TableManager::GetConfig<TaskTbl>(TaskId);
        // Set even when the lookup finds nothing, so a removed task is searched for once per
        // entry. TaskId must not change after this point, or the old row would stay cached.
        _looked = true;
    }
    return _config.get();
}

bool TaskItemData::Finished() const {
    const TaskConfig* config = Config();
    return config && Count >= config->needCount;
}

TaskItemData& TaskData::GetTask(const std::string& taskId) {
    for (TaskItemData& item : Tasks)
        if (item.TaskId == taskId) return item;
    TaskItemData item;
    item.TaskId = taskId;
    Tasks.push_back(item);
    return Tasks.back();
}

// Applies change to the unfinished tasks of one type, capped at the target: 9 of 10 plus 3 becomes
// 10. Finished counts are left alone, so a smaller value from SetTaskCount cannot undo a
// completion. The save comes once, after the loop.
template <class Change>
void TaskData::ForEachTaskOfType(ETaskType taskType, Change change) {
    if (auto table = TableManager::GetTable<TaskTbl>()) {
        for (const TaskConfig& row : table->list) {
            if (row.taskType != static_cast<int>(taskType)) continue;
            TaskItemData& item = GetTask(row.taskId);
            if (item.Count < row.needCount)
                item.Count = std::min(change(item.Count), row.needCount);
        }
    }
    SaveLivePlayer();
}

void TaskData::AddTaskCount(ETaskType taskType, int count) {
    ForEachTaskOfType(taskType, [count](int current) { return current + count; });
}

void TaskData::SetTaskCount(ETaskType taskType, int count) {
    ForEachTaskOfType(taskType, [count](int) { return count; });
}

void TaskData::ResetDailyTask() {
    for (TaskItemData& item : Tasks) {
        const TaskConfig* config = item.Config();
        if (config && config->tabType == static_cast<int>(ETaskTabType::DailyTask)) item.Reset();
    }
}

bool TaskData::ShowRedPoint() const {
    return std::any_of(Tasks.begin(), Tasks.end(),
                       [](const TaskItemData& t) { return t.Finished() && !t.Rewarded; });
}

std::optional<std::string> TaskData::RewardRefusal(const TaskItemData& item) {
    // An entry whose row is gone from the table counts as unfinished, so it is refused here too.
    if (!item.Finished()) return "task_cannotreward";
    if (item.Rewarded) return "task_rewarded";
    return std::nullopt;
}

void TaskData::FinishReward(PlayerData& player, const std::string& taskId) {
    const TaskConfig* config = GetTask(taskId).Config();
    bool daily = config && config->tabType == static_cast<int>(ETaskTabType::DailyTask);
    player.AddExp(ELevelUpExpType::Task);
    if (daily) AddTaskCount(ETaskType::DailyTask, 1);
    // Looked up again: counting may have appended entries.
    GetTask(taskId).Rewarded = true;
    // Needed even after AddTaskCount, whose own save came before the entry was marked.
    SaveLivePlayer();
}

}  // namespace game
