#pragma once
// "ui_adreward": energy or gold granted after a rewarded video.
// Parameters: ERewardType (Energy or Gold), amount (int).
#include <string>

#include "engine/ui/widgets.h"
#include "game/rewards/reward_support.h"
#include "game/rewards/reward_types.h"
#include "game/ui/ui_base.h"

namespace game {

class AdRewardView : public UIBase {
public:
    engine::Button* CloseBtn = nullptr;
    engine::Text* Des = nullptr;
    engine::Text* Num = nullptr;
    engine::Image* ItemIcon = nullptr;
    engine::Button* AdSureButton = nullptr;

    // Sprite names.
    std::string _energySp = "ui_icon_zhd_1";
    std::string _redpacketSp = "ui_icon_hb";
    std::string _moneyChipSp = "ui_icon_hb";
    std::string _phoneChipSp = "ui_icon_s";
    std::string _zuanshiSp = "ui_icon1_zuanshi";

    void Init() override;
    void OnEnter(const UIArgs& args) override;
    void ClickAdSure();
    void ClickClose();

private:
    int _num = 0;
    ERewardType _type = ERewardType::Energy;
    rewards::PopupFeedAd _feedAd;
};

}  // namespace game
