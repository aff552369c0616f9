/*
 * Reads each popup's payout from the arguments of OnEnter and credits the player when a button is
 * tapped, saving right after. The money popup carries callbacks and empties them as a tap uses
 * them; the box popup has none and relies on a flag to grant once.
 */
#include "game/activities/level_up_reward/level_up_popups.h"

#include <string>

#include "game/data/cash_text.h"
#include "game/rewards/reward_types.h"

namespace game {

// ---------------------------------------------------------------- "ui_getAuditMoney"

void GetAuditMoneyView::Init() {
    rewards::Bind(this, GetBtn, &GetAuditMoneyView::ClickGet);
    rewards::Bind(this, CloseBtn, &GetAuditMoneyView::ClickClose);
}

void GetAuditMoneyView::OnEnter(const UIArgs& args) {
    UIBase::OnEnter(args);
    _count = static_cast<int>(rewards::ArgInt(args, 0));
    _type = rewards::ArgEnum(args, 1, EGetMoneyType::Sell);
    _onClose = rewards::ArgAction(args, 2);
    _onGet = rewards::ArgAction(args, 3);
    // The popup pays cash (diamonds in audit mode): it reads as such, not as gold.
    if (MoneyCount) MoneyCount->text = CashText(_count);
    rewards::SetUISprite(MoneyIcon, rewards::InAudit() ? "ui_icon_zs" : "ui_icon_hb", false);
}

void GetAuditMoneyView::ClickGet() {
    PlayerData* player = rewards::Player();
    if (!player) return;
    // Both callbacks are emptied before anything closes or opens, so a further tap cannot run the
    // claim action again or still report a close.
    auto onGet = std::move(_onGet);
    _onGet = nullptr;
    _onClose = nullptr;
    player->AddMoney(_count, _type);
    rewards::SavePlayer();
    // CloseUI takes no view, so without this test it could close some other popup that is on top
    // by now.
    if (rewards::IsCurrent(this)) rewards::CloseUI();
    rewards::ShowUI("ui_reward", {ERewardType::Money, _count, false});
    if (onGet) onGet();
}

void GetAuditMoneyView::ClickClose() {
    auto onClose = std::move(_onClose);
    _onClose = nullptr;
    _onGet = nullptr;
    rewards::CloseUI();
    if (onClose) onClose();
}

// ---------------------------------------------------------------- "ui_getBox"

void GetBoxView::Init() {
    rewards::Bind(this, GetBtn, &GetBoxView::ClickGet);
    rewards::Bind(this, CloseBtn, &GetBoxView::ClickGet);
}

void GetBoxView::OnEnter(const UIArgs& args) {
    UIBase::OnEnter(args);
    _count = static_cast<int>(rewards::ArgInt(args, 1));
    // Arms the grant for this opening; the flag starts as true, so a tap before OnEnter adds no
    // boxes.
    _paid = false;
    if (BoxCount) BoxCount->text = "x" + std::to_string(_count);
    rewards::SetUISprite(BoxIcon, "ui_icon_libao", false);
}

void GetBoxView::ClickGet() {
    if (!_paid) {
        _paid = true;
        if (PlayerData* player = rewards::Player()) {
            player->AddBox(_count);
            rewards::SavePlayer();
        }
    }
    if (rewards::IsCurrent(this)) rewards::CloseUI();
}

}  // namespace game
