#pragma once
// "ui_getbossmoney": the first boss red packet queued in the player record,
// claimed only through a rewarded video; the close button appears after 2 s.
#include "engine/ui/widgets.h"
#include "game/data/player_data.h"
#include "game/ui/ui_base.h"

namespace game {

// Removes the first queued boss red packet and saves; false when none is queued.
bool RemoveFirstBossRedPocket();

class BossGetMoneyView : public UIBase {
public:
    static constexpr float CloseDelaySeconds = 2.f;

    engine::Button* CloseButton = nullptr;
    engine::Button* GetMoneyButton = nullptr;
    engine::Text* MoneyCount = nullptr;  // the amount on offer

    void Init() override;
    void OnEnter(const UIArgs& args) override;
    void OnAfterShow() override;

    void OnClickGet();
    void OnClickBack();
    // Drops the first queued boss red packet (if any) and saves.
    void OnClickGetBack();

private:
    engine::Routine ShowClose();

    PlayerData* _player = nullptr;
    engine::RoutineId _showClose;
};

}  // namespace game
