/*
 * Shows the gold set in the configuration and pays it from the callback of a rewarded video, then
 * saves the player and closes the popup.
 */
#include "game/rewards/get_free_gold.h"

#include <string>

#include "game/foundation/config.h"
#include "game/platform/sdk_manager.h"

namespace game {

void GetFreeGold::Init() {
    rewards::Bind(this, SureBtn, &GetFreeGold::ClickSure);
    rewards::Bind(this, CloseBtn, &GetFreeGold::ClickClose);
}

void GetFreeGold::OnEnter(const UIArgs&) {
    if (Count) Count->text = std::to_string(Config::Get<int>("FreeGold"));
    _feedAd.Play(this, {SureBtn}, CloseBtn);
}

void GetFreeGold::ClickSure() {
    auto* sdk = SDKManager::Instance();
    if (!sdk) return;
    engine::Ref<GetFreeGold> self = ref<GetFreeGold>();
    sdk->PlayVideoAd(AdType::FreeGold, [self] {
        PlayerData* player = rewards::Player();
        if (!player) return;
        // The amount is read from the configuration again here, not taken from the view, so the
        // gold is paid even if the popup has gone.
        player->AddGold(Config::Get<int>("FreeGold"), EResourceSource::FreeGoldVideo);
        rewards::SavePlayer();
        GetFreeGold* view = self.get();
        if (view && rewards::IsCurrent(view)) rewards::CloseUI();
    });
}

void GetFreeGold::ClickClose() {
    rewards::CloseUI();
}

}  // namespace game
