/*
 * Describes a task row and gives the base table its lookup by text key. The table overrides the
 * base's key hook with a test on taskId, so callers reach it through the base rather than
 * directly.
 */
#pragma once
// Daily tasks, achievements and bonus tasks, looked up by taskId.
#include <string>

#include "game/foundation/table_class.h"

namespace game {

struct TaskConfig {
    std::string taskId;
    std::string preTaskId;
    int tabType = 0;
    int taskType = 0;
    int needCount = 0;
    std::string desc;
    int rewardType = 0;
    int rewardCount = 0;
    std::string rewardIcon;
    std::string rewardName;
    std::string window;
    int sort = 0;
    ENGINE_FIELDS(taskId, preTaskId, tabType, taskType, needCount, desc, rewardType, rewardCount,
                  rewardIcon, rewardName, window, sort)
};

class TaskTbl : public TableClass<TaskConfig> {
public:
    static constexpr std::string_view ClassName = "TaskTbl";

protected:
    // The match is on the exact text, so letter case and leading zeros count: "07" does not find a
    // task stored as "7".
    const TaskConfig* GetConfigByKey(const std::string& id) const override {
        return TableClass::GetConfig([&id](const TaskConfig& c) { return c.taskId == id; });
    }
};

}  // namespace game
