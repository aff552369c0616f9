#pragma once
// Daily tasks and achievements: per-task counters in the player record, advanced by
// game events and claimed once from the task panel.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/json.h"
#include "game/foundation/tables/task_tbl.h"

namespace game {

struct PlayerData;

enum class ETaskType {
    EnergyByAd = 1,
    TotalAdCount = 2,
    Roulette = 3,
    Merge = 4,
    Sign = 5,
    KillEnemy = 6,
    TowerMaxLevel = 7,
    TotalMoney = 8,
    DailyTask = 9,
    Tower = 10,
};

enum class ETaskTabType { DailyTask = 1, Archivement = 2, Bonus = 3 };

enum class ETaskRewardType { Money = 1, Energy = 2, Box = 3, Gold = 4 };

struct TaskItemData {
    std::string TaskId;
    int Count = 0;  // never above the task's needCount
    bool Rewarded = false;
    ENGINE_FIELDS(TaskId, Count, Rewarded)

    // The task's row, looked up on first use; nullptr when the table has no such task
    // (a saved entry of a task removed from the table).
    const TaskConfig* Config() const;
    bool Finished() const;
    void Reset() {
        Rewarded = false;
        Count = 0;
    }

private:
    mutable std::shared_ptr<const TaskConfig> _config;
    mutable bool _looked = false;
};

struct TaskData {
    std::vector<TaskItemData> Tasks;  // in order of first touch
    ENGINE_FIELDS(Tasks)

    // The entry of that task, appended (count 0) when there is none.
    TaskItemData& GetTask(const std::string& taskId);
    // Every task of the type advances by count (capped at its target); then saves.
    void AddTaskCount(ETaskType taskType, int count);
    // Every unfinished task of the type gets the count (capped); then saves.
    void SetTaskCount(ETaskType taskType, int count);
    // Daily tasks back to 0 and unclaimed. The caller saves.
    void ResetDailyTask();
    // Some task is finished and not yet claimed.
    bool ShowRedPoint() const;

    // Claim check: the tip key that refuses the claim ("task_cannotreward" before the
    // target, "task_rewarded" after a claim), or nothing when it may be claimed.
    static std::optional<std::string> RewardRefusal(const TaskItemData& item);
    // The bookkeeping of a claim, once the reward is granted: experience, the daily
    // task counter for a daily task, the entry marked claimed, then a save.
    void FinishReward(PlayerData& player, const std::string& taskId);

private:
    template <class Change>
    void ForEachTaskOfType(ETaskType taskType, Change change);
};

}  // namespace game
