#include "game/cash/boss_get_money_view.h"

#include <string>

#include "game/data/cash_text.h"
#include "game/platform/sdk_manager.h"
#include "game/rewards/reward_support.h"
#include "game/rewards/reward_types.h"
#include "game/ui/reveal_countdown.h"

namespace game {

bool RemoveFirstBossRedPocket() {
    PlayerData* player = rewards::Player();
    if (!player || player->BossRedPocketList.empty()) return false;
    player->BossRedPocketList.erase(player->BossRedPocketList.begin());
    rewards::SavePlayer();
    return true;
}

void BossGetMoneyView::Init() {
    rewards::Bind(this, GetMoneyButton, &BossGetMoneyView::OnClickGet);
    rewards::Bind(this, CloseButton, &BossGetMoneyView::OnClickBack);
}

void BossGetMoneyView::OnEnter(const UIArgs& args) {
    if (auto* sdk = SDKManager::Instance()) sdk->PlayFeedAd(nullptr, nullptr);
    if (CloseButton) CloseButton->gameObject()->SetActive(false);
    UIBase::OnEnter(args);
    _player = rewards::Player();
    if (MoneyCount)
        MoneyCount->text = _player && !_player->BossRedPocketList.empty()
                               ? CashText(_player->BossRedPocketList.front())
                               : "";
}

void BossGetMoneyView::OnAfterShow() {
    if (rewards::InAudit()) return;
    // A wait left from an earlier show is stopped first; otherwise it could end sooner and reveal
    // the button before the new delay has run.
    if (_showClose) StopRoutine(_showClose);
    _showClose = StartRoutine(ShowClose());
    if (auto* countdown = RevealCountdown::For(CloseButton)) countdown->Begin(CloseDelaySeconds);
}

engine::Routine BossGetMoneyView::ShowClose() {
    co_await engine::WaitSeconds(CloseDelaySeconds);
    if (CloseButton) CloseButton->gameObject()->SetActive(true);
}

void BossGetMoneyView::OnClickGet() {
    PlayerData* player = rewards::Player();
    auto* sdk = SDKManager::Instance();
    if (!player || player->BossRedPocketList.empty() || !sdk) return;
    // The amount is copied before the video starts, while the player record is fetched again in
    // the callback.
    int money = player->BossRedPocketList.front();
    engine::Ref<BossGetMoneyView> self = ref<BossGetMoneyView>();
    sdk->PlayVideoAd(AdType::Boss, [self, money] {
        PlayerData* p = rewards::Player();
        if (!p) return;
        BossGetMoneyView* view = self.get();
        // The panel may be gone or covered when the video ends, so it is closed only if it is
        // still the current one; the payment below does not depend on it.
        if (view && rewards::IsCurrent(view)) rewards::CloseUI();
        p->AddMoney(money, EGetMoneyType::MapUp);
        rewards::ShowUI("ui_reward", {ERewardType::Money, money});
        // A successful removal saves the added money along with the shorter queue; an empty queue
        // saves nothing, so the money then needs its own save.
        if (!RemoveFirstBossRedPocket()) rewards::SavePlayer();
    });
}

void BossGetMoneyView::OnClickBack() {
    rewards::CloseUI();
}

void BossGetMoneyView::OnClickGetBack() {
    RemoveFirstBossRedPocket();
}

}  // namespace game
