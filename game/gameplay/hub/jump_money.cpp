/*
 * Runs one money jump at a time: Init starts it, Update watches the animation, and Finish pays if
 * asked and hides the object.
 */
#include "game/gameplay/hub/jump_money.h"

#include "game/data/cash_text.h"
#include "game/rewards/reward_support.h"

namespace game {

void JumpMoney::Init(int64_t amount, EGetMoneyType type, bool add) {
    // Settles the running jump first, since its unpaid amount is about to be overwritten.
    if (_playing) Finish();
    _add = amount;
    _type = type;
    _addMoney = add;
    if (AddValue) AddValue->text = rewards::TextFormat("addValue", {CashText(amount)});
    gameObject()->SetActive(true);
    if (JumpAnimator) JumpAnimator->Play(JumpState);
    _stateInfo = 0;
    _playing = true;
}

void JumpMoney::Finish() {
    _playing = false;
    if (_addMoney) {
        _addMoney = false;
        if (PlayerData* player = rewards::Player()) {
            player->AddMoney(_add, _type);
            rewards::SavePlayer();
        }
    }
    gameObject()->SetActive(false);
}

void JumpMoney::Update() {
    if (!_playing) return;
    // Without an animator, 2 counts as past the end, so the first update finishes the jump and
    // pays.
    _stateInfo = JumpAnimator ? JumpAnimator->normalizedTime() : 2.f;
    if (_stateInfo > 1.f) Finish();
}

}  // namespace game
