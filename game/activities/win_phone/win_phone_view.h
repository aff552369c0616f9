#pragma once
// "ui_winPhone": the phone lottery. A board of eight prize cells, a light that
// runs round it and stops on the drawn prize, chips of eight kinds collected
// toward exchange goods (never above 99 of each), ten draws a day (the first
// free, the others after a rewarded video), a prize pool in rounds, and a
// delivery address form kept only in the player record.
#include <array>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/ui/widgets.h"
#include "game/data/player_data.h"
#include "game/foundation/tables/win_phone_turntable_rewards_tbl.h"
#include "game/rewards/reward_types.h"
#include "game/ui/ui_base.h"

namespace game {

class LocalizationManager;

// One cell of the board.
class WinPhoneTurnTableItem : public UIItemBase {
public:
    engine::Image* Icon = nullptr;
    engine::Text* ReardName = nullptr;
    engine::GameObject* Occlude = nullptr;  // the running light on this cell
};

// One exchange entry: a chip kind and how many of its 100 are collected.
class DHRedItem : public UIItemBase {
public:
    engine::Image* Icon = nullptr;
    engine::Text* Name = nullptr;
    engine::Text* ClipCount = nullptr;
    engine::Slider* ClipSlider = nullptr;
};

// What a chip type is called, drawn with and announced as.
struct WinPhoneChipLook {
    int type;
    const char* labelKey;
    const char* icon;
    ERewardType rewardType;
    const char* auditIcon;  // its picture in a store-review build
};
// The chip types 1..8 in exchange-list order; nullptr for another type.
const WinPhoneChipLook* ChipLook(int rewardType);

struct WinPhoneBaseInfo {
    int remainPlayCount = 0;
    int huaWeiChipCount = 0;
    int RMBChipCount = 0;
    int JD50ChipCount = 0;
    int JD100ChipCount = 0;
    int HF50ChipCount = 0;
    int HF100ChipCount = 0;
    int AIRChipCount = 0;
    int iphoneChipCount = 0;
};

struct TurntableRewardInfo {
    std::string rewardName;
    int rewardType = 0;
    int count = 0;
};

class WinPhoneView : public UIBase {
public:
    static constexpr int CellCount = WinPhoneTurntableRewardsTbl::CellCount;
    static constexpr int FreeDrawAt = 10;  // draws left at which a draw needs no video

    engine::GameObject* Mask = nullptr;
    engine::Button* Close = nullptr;
    engine::Button* TurnBtn = nullptr;
    engine::Text* TurnCount = nullptr;
    engine::GameObject* TurnAdObj = nullptr;  // video badge on the draw button
    std::array<WinPhoneTurnTableItem*, CellCount> TurnTableItems{};
    std::array<DHRedItem*, CellCount> DHRedItems{};
    engine::Text* TimeText = nullptr;
    engine::Button* tipsBtn = nullptr;
    engine::Button* tipsCloseBtn = nullptr;
    engine::GameObject* tips = nullptr;
    engine::Text* tipsDesc = nullptr;
    engine::Button* Address = nullptr;
    engine::Button* AddressCloseBtn = nullptr;
    engine::GameObject* AddressGo = nullptr;
    engine::InputField* NameInput = nullptr;
    engine::InputField* PhoneInput = nullptr;
    engine::InputField* AddressInput = nullptr;
    engine::Button* GetMessageBtn = nullptr;
    engine::GameObject* ScrollView = nullptr;

    void Init() override;
    void OnEnter(const UIArgs& args) override;

    void Turn();
    void OnClickBack();
    void ExchangeTips();
    void HideAddress();
    void ShowTips();
    void HideTips();
    void GetInputNameValue(const std::string& value);
    void GetInputPhoneValue(const std::string& value);
    void GetInputAddressValue(const std::string& value);
    void OnClickMessagetBtn();

    const WinPhoneBaseInfo& BaseInfo() const { return _winPhoneBaseInfo; }
    bool Spinning() const { return _spinning; }
    // The cell the light stopped on last.
    int LitCell() const;

private:
    void GetWinPhoneInitInfo();
    void TakeSnapshot();
    void InitView();
    void DrawTurnCount();
    void DrawExchangeList();
    void HideHighlights();
    void DrawSteps();
    engine::Routine SpinRoutine(int endCell, WinPhoneTurntableRewardsConfig reward);
    void ShowAwardView(const WinPhoneTurntableRewardsConfig& reward);

    LocalizationManager* Lang = nullptr;
    PlayerData* _player = nullptr;
    WinPhoneBaseInfo _winPhoneBaseInfo;
    std::vector<TurntableRewardInfo> _rewardInfos;
    float _addTime = 0.1f;
    bool _showingAd = false;
    bool _spinning = false;
    std::string _name, _phone, _address;
};

}  // namespace game
