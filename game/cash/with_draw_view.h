#pragma once
// "ui_withdraw": the withdrawal tiers of the withdrawal table as selectable
// buttons (cash tiers under RedContent, ingot tiers under AdCoinContent), the
// player's cash and ingots, the requirement of the selected tier, and the
// withdrawal itself: WeChat binding, the lifetime count, the rules, a rewarded
// video, then the game server's payout; the money moves only once the server
// has accepted it.
#include <cstdint>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/foundation/tables/with_draw_tbl.h"
#include "game/foundation/timer.h"
#include "game/ui/ui_base.h"

namespace game {

struct PlayerData;
class LocalizationManager;
class PlayerData;
class WithDrawView;

// One tier button.
class WithDrawToggle : public UIItemBase {
public:
    engine::Button* Button = nullptr;
    engine::GameObject* Active = nullptr;    // shown when selected
    engine::GameObject* UnActive = nullptr;  // shown when not selected
    engine::Text* Amount = nullptr;
    engine::Text* UAmount = nullptr;
    engine::Text* LeftCount = nullptr;
    engine::GameObject* LeftObj = nullptr;
    LocalizationManager* Lang = nullptr;

    void Awake() override;
    void BindData(const WithDrawConfig& config, WithDrawView* view);
    bool IsOn() const { return _isOn; }
    void SetIsOn(bool value);
    int GetId() const { return _id; }
    const WithDrawConfig& GetConfig() const { return _config; }
    bool CanClick() const { return _canClick; }
    void OnClick();

    // Amount text colours of the two states.
    static constexpr engine::Color kOnColor{20 / 255.f, 120 / 255.f, 106 / 255.f, 1.f};
    static constexpr engine::Color kOffColor{204 / 255.f, 123 / 255.f, 74 / 255.f, 1.f};

private:
    bool _canClick = false;
    int _id = 0;
    engine::Ref<WithDrawView> _view;
    bool _isOn = false;
    WithDrawConfig _config;  // a copy: a table refresh may replace the rows
};

class WithDrawView : public UIBase {
public:
    engine::Button* CloseButton = nullptr;
    engine::Button* GetMoneyBtn = nullptr;
    engine::Button* RuleBtn = nullptr;
    engine::Button* CloseRuleBtn = nullptr;
    engine::GameObject* RulePage = nullptr;  // opened by RuleBtn, closed by CloseRuleBtn
    engine::Text* Money = nullptr;
    engine::Text* CurrentMoney = nullptr;
    engine::Text* Yuanbao = nullptr;
    engine::Text* CurrentYuanbao = nullptr;
    engine::Template WithDrawGameObject;  // builds one WithDrawToggle
    engine::GameObject* RedContent = nullptr;
    engine::GameObject* AdCoinContent = nullptr;
    engine::Text* RedLimitAdTxt = nullptr;
    engine::Text* RedGateTxt = nullptr;  // why the daily gate is shut, when it is
    engine::Text* RedLimitNum = nullptr;
    engine::Slider* RedSlider = nullptr;
    engine::Text* YuanbaoLimitAdTxt = nullptr;
    engine::Text* YuanbaoLimitNUm = nullptr;
    engine::Slider* YuanbaoSlider = nullptr;

    // Tier buttons in a row of a list, and their spacing.
    static constexpr int kColumns = 5;
    static constexpr glm::vec2 kSpacing{120.f, 88.f};

    void Init() override;
    void OnEnter(const UIArgs& args) override;
    void Update() override;

    void ClearView();
    void InitView();
    void Switch(int id);
    int GetCurSelect() const;
    void GetMoney();
    void OnGetMoney(int id);
    void OnClickBack();

    const std::vector<WithDrawToggle*>& Toggles() const { return _withDrawToggles; }

private:
    // Creates a button for the row under its list, at the next free place.
    WithDrawToggle* AddToggle(const WithDrawConfig& row);
    // The payout request after the video; the bookkeeping runs on its acceptance.
    void RequestPayout(const WithDrawConfig& row);
    void RefreshTexts();
    // The withdraw button's look: a withdrawal the rules would refuse now cannot be used (a tap says why).
    void ShowGetMoneyUsable(const PlayerData& player);

    PlayerData* _player = nullptr;
    LocalizationManager* _lang = nullptr;
    std::vector<WithDrawToggle*> _withDrawToggles;
    Timer _timer;
};

// Whether tier id is a cash tier (listed under RedContent) or an ingot tier.
bool IsCashTier(int id);
// The bookkeeping of an accepted tier withdrawal of tier code `code` (row id x
// 100 + ordinal): deducted, counted, and for cash recorded and the day's gate closed.
void BookTierPayout(int code);
// A tier's amount in money units, rounded: 0.7 yuan is 7000 units, not the
// 6999 that the float's binary value would cut to.
int64_t Units(float yuan);

}  // namespace game
