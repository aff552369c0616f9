#pragma once
// The prize wheel of an audit build (it answers to "ui_roulette" in the audit
// panel set): a plain paid wheel. One spin or ten at a time, each paid with
// Count money units and drawn from the wheel table by weight; diamonds (the
// money) and energy are granted, other segments give nothing here.
#include <cstdint>
#include <optional>

#include "engine/ui/widgets.h"
#include "game/data/player_data.h"
#include "game/foundation/tables/roulette_tbl.h"
#include "game/ui/ui_base.h"

namespace game {

class LocalizationManager;

class RouletteAuditView : public UIBase {
public:
    static constexpr int TenSpins = 10;

    engine::Button* CloseBtn = nullptr;
    engine::Button* GoBtn = nullptr;
    engine::Button* TenGoBtn = nullptr;
    engine::Text* Message = nullptr;
    engine::Text* Price = nullptr;
    engine::GameObject* Tips = nullptr;  // the ten-spin confirmation
    engine::Button* SureBtn = nullptr;
    engine::Button* QBtn = nullptr;
    engine::GameObject* TenRewardGO = nullptr;  // the ten-spin result
    engine::Button* SBtn = nullptr;
    engine::Button* CBtn = nullptr;
    engine::Image* Icon1 = nullptr;
    engine::Image* Icon2 = nullptr;
    engine::Image* Icon3 = nullptr;
    engine::Text* Count1 = nullptr;
    engine::Text* Count2 = nullptr;
    engine::Text* Count3 = nullptr;
    int Count = 100;  // price of one spin, money units

    void Init() override;
    void OnEnter(const UIArgs& args) override;
    // Short of a spin's price (or ten), the spin buttons cannot be used now (a tap says why).
    void Update() override;

    void ClickGo();
    void ClickShow();
    void ClickTenGo();
    void ClickQ();
    void ClickS();
    void ClickClose();

    const std::optional<RouletteConfig>& LastReward() const { return _randReward; }

private:
    // One row by weight, with the experience and the task step of a spin.
    std::optional<RouletteConfig> Draw();
    void ShowTenResult(int64_t money, int energy);

    PlayerData* _playerData = nullptr;
    LocalizationManager* _lang = nullptr;
    std::optional<RouletteConfig> _randReward;
};

}  // namespace game
