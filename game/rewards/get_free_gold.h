#pragma once
// "ui_getFreeGold": the setting "FreeGold" as gold for a rewarded video.
#include "engine/ui/widgets.h"
#include "game/rewards/reward_support.h"
#include "game/ui/ui_base.h"

namespace game {

class GetFreeGold : public UIBase {
public:
    engine::Button* SureBtn = nullptr;
    engine::Button* CloseBtn = nullptr;
    engine::Text* Count = nullptr;  // the gold on offer

    void Init() override;
    void OnEnter(const UIArgs& args) override;
    void ClickSure();
    void ClickClose();

private:
    rewards::PopupFeedAd _feedAd;
};

}  // namespace game
