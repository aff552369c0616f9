#pragma once
// "ui_getitem": claim an item, optionally behind a rewarded video, then show
// the notice. Parameters: EGetItemType, amount (int), whether a video is
// needed (bool), the action that grants (run only on a claim).
#include "engine/ui/widgets.h"
#include "game/rewards/reward_support.h"
#include "game/rewards/reward_types.h"
#include "game/ui/ui_base.h"

namespace game {

class GetItemView : public UIBase {
public:
    engine::Button* CloseBtn = nullptr;
    engine::Button* GetBtn = nullptr;
    engine::Button* AdGetBtn = nullptr;
    engine::Image* Icon = nullptr;
    engine::Text* Count = nullptr;

    void Init() override;
    void OnEnter(const UIArgs& args) override;
    // Closes, shows the notice, then grants.
    void ClickGet();
    void ClickAdGet();
    void ClickClose();

    ERewardType RewardType() const { return _rewardType; }

private:
    PlayerData* _player = nullptr;
    EGetItemType _type = EGetItemType::Energy;
    int _count = 0;
    bool _isad = false;
    rewards::Action _action;
    ERewardType _rewardType = ERewardType::Energy;
    rewards::PopupFeedAd _feedAd;
};

}  // namespace game
