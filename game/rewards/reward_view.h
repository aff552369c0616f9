#pragma once
// "ui_reward": the notice that shows a reward; it grants nothing itself.
// Parameters: ERewardType, amount (int), optionally whether it follows a
// completed video (default false) and an action run on close.
#include <string>

#include "engine/ui/widgets.h"
#include "game/rewards/reward_support.h"
#include "game/rewards/reward_types.h"
#include "game/ui/ui_base.h"

namespace game {

class RewardView : public UIBase {
public:
    engine::Button* CloseBtn = nullptr;
    engine::Text* Des = nullptr;
    engine::Text* Num = nullptr;
    engine::Image* ItemIcon = nullptr;
    engine::GameObject* Mes = nullptr;
    engine::Button* SureButton = nullptr;
    rewards::Action callSureBack;

    void Init() override;
    void OnEnter(const UIArgs& args) override;
    // Both buttons: close, play the hub's money effect for cash, run the action.
    void Close();

    // State for tests.
    ERewardType Type() const { return _type; }
    int Amount() const { return _num; }
    bool FollowsVideo() const { return _ad; }

    // Sprite names of the notice kinds.
    std::string _energySp = "ui_icon_zhd_1";
    std::string _auditEnergySp = "ui_icon_zhd_1";
    std::string _redpacketSp = "ui_icon_hb";
    std::string _phoneChipSp = "ui_icon_dh_xj";
    std::string _phone2ChipSp = "ui_icon_dh_bz";
    std::string _moneyChipSp = "ui_icon_dh_bwb";
    std::string _zuanshiSp = "ui_icon_zs";
    std::string _goldSp = "ui_icon_jb";
    std::string _lzSp = "ui_icon_hl";
    std::string _jd1ChipSp = "ui_icon_dh_cdb";
    std::string _jd2ChipSp = "ui_icon_dh_gz";
    std::string _hf1ChipSp = "ui_icon_dh_xyy";
    std::string _hf2ChipSp = "ui_icon_dh_xfs";
    std::string _airChipSp = "ui_icon_dh_cz";
    std::string _boxSp = "ui_icon_bl";
    // The chips of the phone lottery in a store-review build: diamond, sapphire
    // and ruby chips in place of cash, shopping-card and phone-credit chips.
    std::string _auditMoneyChipSp = "ui_icon_dh_zs";
    std::string _auditJd1ChipSp = "ui_icon_dh_lbs";
    std::string _auditJd2ChipSp = "ui_icon_dh_lbs2";
    std::string _auditHf1ChipSp = "ui_icon_dh_hbs";
    std::string _auditHf2ChipSp = "ui_icon_dh_hbs2";

private:
    int _num = 0;
    ERewardType _type = ERewardType::Energy;
    bool _ad = false;
    rewards::PopupFeedAd _feedAd;
};

}  // namespace game
