#pragma once
// The two popups of the merge-level ladder:
// "ui_getAuditMoney" (amount (int), EGetMoneyType, on-close action, on-claim
// action): the money of an audit-mode reward, credited with its reason on the
// claim, which then runs the on-claim action; closing pays nothing and runs
// the on-close action.
// "ui_getBox" (free (bool), count (int)): reward boxes. The ladder records the
// reward when it opens the popup, so the boxes are granted on the claim and on
// closing alike, and nothing a player was promised is lost.
#include "engine/ui/widgets.h"
#include "game/data/player_data.h"
#include "game/rewards/reward_support.h"
#include "game/ui/ui_base.h"

namespace game {

class GetAuditMoneyView : public UIBase {
public:
    engine::Text* MoneyCount = nullptr;
    engine::Image* MoneyIcon = nullptr;
    engine::Button* GetBtn = nullptr;
    engine::Button* CloseBtn = nullptr;

    void Init() override;
    void OnEnter(const UIArgs& args) override;
    void ClickGet();
    void ClickClose();

private:
    int _count = 0;
    EGetMoneyType _type = EGetMoneyType::Sell;
    rewards::Action _onClose, _onGet;
};

class GetBoxView : public UIBase {
public:
    engine::Text* BoxCount = nullptr;
    engine::Image* BoxIcon = nullptr;
    engine::Button* GetBtn = nullptr;
    engine::Button* CloseBtn = nullptr;

    void Init() override;
    void OnEnter(const UIArgs& args) override;
    void ClickGet();

private:
    int _count = 0;
    bool _paid = true;
};

}  // namespace game
