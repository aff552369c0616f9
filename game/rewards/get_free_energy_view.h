#pragma once
// "ui_getFreeEnergy": free energy, usually for a rewarded video. Without
// parameters it is the standard offer ("FreeEnergyCount" energy for a video);
// with four: run the action (bool), energy (int), needs a video (bool), action.
#include "engine/ui/widgets.h"
#include "game/rewards/reward_support.h"
#include "game/ui/ui_base.h"

namespace game {

class GetFreeEnergyView : public UIBase {
public:
    engine::Button* SureBtn = nullptr;
    engine::Button* CloseBtn = nullptr;
    engine::Text* Des = nullptr;
    engine::Text* Count = nullptr;
    engine::Image* iconImage = nullptr;

    void Init() override;
    void OnEnter(const UIArgs& args) override;
    void ClickSure();
    void ClickClose();

    int EnergyCount() const { return energyCount; }

private:
    void Grant(int energy, bool watchedAd, bool runAction, const rewards::Action& onGet);

    rewards::Action _onGet;
    int energyCount = 0;
    bool _isTech = false;     // run _onGet after the grant
    bool _iswatchAd = false;  // the energy needs a video
    rewards::PopupFeedAd _feedAd;
};

}  // namespace game
