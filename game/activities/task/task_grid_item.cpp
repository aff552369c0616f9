/*
 * Fills one task row from the player's record and the task table, and handles its claim and go
 * buttons. Init stores the task id and the panel's callback, BindValue draws the row, and
 * CheckBtnStates chooses between claim button, go button and claimed mark. A claim takes one of
 * two routes: energy and gold are booked and granted before their popup opens, while money and
 * boxes give the popup a one-shot action that books the claim when it runs. After either route the
 * click handler ends by running the panel's callback.
 */
#include "game/activities/task/task_grid_item.h"

#include "game/data/cash_text.h"
#include "game/data/player_data.h"
#include "game/foundation/extension.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/utils.h"
#include "game/rewards/reward_support.h"
#include "game/rewards/reward_types.h"
#include "game/ui/ui_manager.h"

namespace game {

void TaskGridItem::Awake() {
    UIItemBase::Awake();
    rewards::Bind(this, GetBtn, &TaskGridItem::OnClickGetAward);
    rewards::Bind(this, GotoBtn, &TaskGridItem::OnClickGoto);
}

// Until this has run, _config is null and both click handlers return without doing anything.
void TaskGridItem::Init(const std::string& taskId, std::function<void()> rewardAction) {
    _taskId = taskId;
    _config = TableManager::GetConfig<TaskTbl>(taskId);
    _lang = LocalizationManager::Instance();
    _player = rewards::Player();
    _rewardAction = std::move(rewardAction);
    BindValue();
}

// Looks the record up on each call instead of keeping a pointer, because the records sit in a
// vector that can grow and move them. Null without a player or before Init.
TaskItemData* TaskGridItem::ItemData() const {
    return _player && !_taskId.empty() ? &_player->TaskData.GetTask(_taskId) : nullptr;
}

void TaskGridItem::BindValue() {
    const TaskItemData* item = ItemData();
    if (!item || !_config) return;
    // A cash reward names its amount (in yuan, or diamonds under review).
    if (RewardName)
        RewardName->text = _config->rewardType == static_cast<int>(ETaskRewardType::Money)
                               ? CashText(_config->rewardCount)
                               : _config->rewardName;
    if (TaskDes) TaskDes->text = _config->desc;
    // Three of four gives 0.75. A task that needs nothing shows a full bar, which also avoids
    // dividing by zero.
    float ratio = _config->needCount > 0
                      ? static_cast<float>(item->Count) / static_cast<float>(_config->needCount)
                      : 1.f;
    if (Progress) Progress->SetValueWithoutNotify(ratio);
    if (ProgressNum)
        ProgressNum->text = rewards::TextFormat(
            "task_progress", {Utils::GetString(static_cast<float>(item->Count)),
                              Utils::GetString(static_cast<float>(_config->needCount))});
    rewards::SetUISprite(RewardIcon, _config->rewardIcon, false);
    CheckBtnStates();
}

void TaskGridItem::CheckBtnStates() {
    const TaskItemData* item = ItemData();
    if (!item || !_config) return;
    // The claimed mark outranks the count: a claimed task has also reached its count and would
    // otherwise offer its claim button again.
    if (item->Rewarded) {
        Extension::Show(Rewarded);
        Extension::Hide(GetBtn);
        Extension::Hide(GotoBtn);
        return;
    }
    Extension::Hide(Rewarded);
    bool finished = item->Count >= _config->needCount;
    if (GetBtn) GetBtn->gameObject()->SetActive(finished);
    if (GotoBtn) GotoBtn->gameObject()->SetActive(!finished);
}

// Static and keyed by id, so a popup's action can still book the claim after the panel has
// destroyed the row.
void TaskGridItem::FinishReward(const std::string& taskId) {
    if (PlayerData* player = rewards::Player()) player->TaskData.FinishReward(*player, taskId);
}

void TaskGridItem::OnClickGetAward() {
    TaskItemData* item = ItemData();
    if (!item || !_config) return;
    // The refusal is a text key for the tip; an empty optional means the claim may go ahead.
    if (std::optional<std::string> refusal = TaskData::RewardRefusal(*item)) {
        rewards::ShowTipByKey(*refusal);
        return;
    }
    const std::string taskId = _taskId;
    const int count = _config->rewardCount;
    // A popup's claim can come once only, whichever of its buttons the player takes.
    auto claimed = std::make_shared<bool>(false);
    // Wraps a grant so that it runs at most once. All copies of the returned action share the
    // claimed flag, which matters for the money popup, where the same action fills two slots. The
    // Rewarded check covers what the flag cannot: a second popup opened for the same task has a
    // flag of its own.
    auto claimOnce = [taskId, claimed](std::function<void()> grant) {
        return rewards::Action([taskId, claimed, grant] {
            PlayerData* player = rewards::Player();
            if (*claimed || !player || player->TaskData.GetTask(taskId).Rewarded) return;
            *claimed = true;
            FinishReward(taskId);
            if (grant) grant();
        });
    };
    switch (static_cast<ETaskRewardType>(_config->rewardType)) {
        case ETaskRewardType::Money: {
            // No grant is passed, so this action only books the task; the amount goes to the popup
            // as count.
            rewards::Action claim = claimOnce(nullptr);
            rewards::ShowUI("ui_getmoney",
                            {count, EGetMoneyType::Task, rewards::Action(), claim, claim});
            break;
        }
        case ETaskRewardType::Energy:
            // There is no action to wait for here, so the task is booked first, and the save after
            // the grant stores the new balance too.
            FinishReward(taskId);
            _player->AddEnergy(count, EResourceSource::TaskReward);
            rewards::SavePlayer();
            rewards::ShowUI("ui_reward", {ERewardType::Energy, count});
            break;
        case ETaskRewardType::Box:
            rewards::ShowUI("ui_getitem", {EGetItemType::Box, count, false, claimOnce([count] {
                                               if (PlayerData* player = rewards::Player()) {
                                                   player->AddBox(count);
                                                   rewards::SavePlayer();
                                               }
                                           })});
            break;
        case ETaskRewardType::Gold:
            FinishReward(taskId);
            _player->AddGold(count, EResourceSource::TaskReward);
            rewards::SavePlayer();
            rewards::ShowUI("ui_reward", {ERewardType::Gold, count});
            break;
        // An unknown reward type books nothing and skips the redraw, so the task stays claimable.
        default:
            return;
    }
    // The panel redraws at once; `this` may be gone once it has.
    if (auto action = _rewardAction) action();
}

void TaskGridItem::OnClickGoto() {
    if (!_config) return;
    // A task that names no panel sends the player home instead.
    if (_config->window.empty()) {
        if (auto* ui = UIManager::Instance()) ui->ReturnHome();
        return;
    }
    rewards::ShowUI(_config->window);
}

}  // namespace game
