#pragma once
// One row of the task panel: description, progress, reward, and the claim or
// go button. A claim grants by the task's reward type; the bookkeeping
// (experience, the daily-task counter, the claimed mark) runs only when the
// reward is actually taken, so a cash or box popup closed unclaimed leaves the
// task claimable.
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/widgets.h"
#include "game/foundation/tables/task_tbl.h"
#include "game/ui/ui_base.h"

namespace game {

struct PlayerData;
struct TaskItemData;
class LocalizationManager;

class TaskGridItem : public UIItemBase {
public:
    engine::Text* TaskDes = nullptr;
    engine::Text* RewardName = nullptr;
    engine::Image* RewardIcon = nullptr;
    engine::Slider* Progress = nullptr;
    engine::Text* ProgressNum = nullptr;
    engine::Button* GetBtn = nullptr;
    engine::Button* GotoBtn = nullptr;
    engine::GameObject* Rewarded = nullptr;

    void Awake() override;
    void Init(const std::string& taskId, std::function<void()> rewardAction);
    void BindValue();
    void CheckBtnStates();
    void OnClickGetAward();
    void OnClickGoto();

    const std::string& TaskId() const { return _taskId; }

private:
    TaskItemData* ItemData() const;
    // Experience, the daily-task counter and the claimed mark, then a save.
    static void FinishReward(const std::string& taskId);

    std::string _taskId;  // the row's task record, looked up live
    std::shared_ptr<const TaskConfig> _config;
    LocalizationManager* _lang = nullptr;
    PlayerData* _player = nullptr;
    std::function<void()> _rewardAction;
};

}  // namespace game
