/*
 * Offers an amount of energy or gold and pays it from the callback of a rewarded video. OnEnter
 * keeps the type and amount, and ClickAdSure copies both into that callback, so the payment does
 * not need the popup to exist any more. The player is saved before the reward popup opens.
 */
#include "game/rewards/ad_reward_view.h"

#include "game/platform/sdk_manager.h"

namespace game {

void AdRewardView::Init() {
    rewards::Bind(this, AdSureButton, &AdRewardView::ClickAdSure);
    rewards::Bind(this, CloseBtn, &AdRewardView::ClickClose);
}

void AdRewardView::OnEnter(const UIArgs& args) {
    _type = rewards::ArgEnum(args, 0, ERewardType::Energy);
    _num = static_cast<int>(rewards::ArgInt(args, 1));
    bool energy = _type == ERewardType::Energy;
    // Gold is granted by this popup too, so it is shown like energy.
    bool gold = _type == ERewardType::Gold;
    if ((energy || gold) && Num) Num->text = std::to_string(_num);
    if (Des)
        Des->text = energy ? rewards::Text("message_des_energy")
                           : gold ? rewards::Text("message_des_gold") : std::string();
    // A type other than energy or gold gets an empty description and sprite name, and Num keeps
    // its earlier text.
    rewards::SetUISprite(ItemIcon, energy ? _energySp : gold ? std::string("ui_icon_jb") : std::string(), true);
    _feedAd.Play(this, {AdSureButton}, CloseBtn);
}

void AdRewardView::ClickAdSure() {
    auto* sdk = SDKManager::Instance();
    if (!sdk) return;
    engine::Ref<AdRewardView> self = ref<AdRewardView>();
    ERewardType type = _type;
    int num = _num;
    sdk->PlayVideoAd(AdType::ADReward, [self, type, num] {
        PlayerData* player = rewards::Player();
        if (!player) return;
        // Only the wheels offer their video segments through this popup.
        if (type == ERewardType::Gold) player->AddGold(num, EResourceSource::WheelVideoSegment);
        if (type == ERewardType::Energy) player->AddEnergy(num, EResourceSource::WheelVideoSegment);
        rewards::SavePlayer();
        AdRewardView* view = self.get();
        // CloseUI is not told which popup to close, so it is called only while this one still
        // exists and is current.
        if (view && rewards::IsCurrent(view)) rewards::CloseUI();
        rewards::ShowUI("ui_reward", {type, num, true});
    });
}

void AdRewardView::ClickClose() {
    rewards::CloseUI();
}

}  // namespace game
