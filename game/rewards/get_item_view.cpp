/*
 * Runs the item claim popup. OnEnter unpacks the opening parameters into fields, and the click
 * handlers read them later. A direct claim and the callback of a rewarded video both end in
 * ClickGet, which opens the ui_reward notice and then runs the granting action; ClickClose drops
 * that action.
 */
#include "game/rewards/get_item_view.h"

#include <string>

#include "game/data/cash_text.h"
#include "game/foundation/config.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/hero_tbl.h"
#include "game/foundation/utils.h"
#include "game/platform/sdk_manager.h"

namespace game {

void GetItemView::Init() {
    rewards::Bind(this, GetBtn, &GetItemView::ClickGet);
    rewards::Bind(this, AdGetBtn, &GetItemView::ClickAdGet);
    rewards::Bind(this, CloseBtn, &GetItemView::ClickClose);
}

void GetItemView::OnEnter(const UIArgs& args) {
    _player = rewards::Player();
    _type = rewards::ArgEnum(args, 0, EGetItemType::Energy);
    _count = static_cast<int>(rewards::ArgInt(args, 1));
    _isad = rewards::ArgBool(args, 2, false);
    _action = rewards::ArgAction(args, 3);
    if (Count)
        Count->text = _type == EGetItemType::AuditMoney ? CashText(_count) : std::to_string(_count);
    if (AdGetBtn) AdGetBtn->gameObject()->SetActive(_isad);
    if (GetBtn) GetBtn->gameObject()->SetActive(!_isad);

    std::string icon;
    // The two enums number their kinds differently, so the type is mapped and not cast: Box is 3
    // in EGetItemType but 14 in ERewardType. An unlisted value keeps Energy here and an empty icon
    // name, which clears the picture.
    _rewardType = ERewardType::Energy;
    switch (_type) {
        case EGetItemType::Box:
            _rewardType = ERewardType::Box;
            icon = "ui_icon_hd_5";
            break;
        case EGetItemType::Energy:
            _rewardType = ERewardType::Energy;
            icon = "ui_icon_hd_7";
            break;
        case EGetItemType::AuditMoney:
            // Money: a red packet, a diamond only in audit mode.
            _rewardType = ERewardType::Money;
            icon = rewards::InAudit() ? "ui_icon_hdl_6" : "ui_icon_hb";
            break;
        default:
            break;
    }
    rewards::SetUISprite(Icon, icon, false);

    auto row = _player ? TableManager::GetConfig<HeroTbl>(_player->Level) : nullptr;
    if (row && Utils::RandomResult(row->GetIntAdPro))
        DelayRun(
            [] {
                if (auto* sdk = SDKManager::Instance()) sdk->PlayInteractionAd();
            },
            Config::Get<float>("RewardViewInteractionAdDelaySeconds", 0.f));
    // The claim buttons must be switched before this call, since Play puts its countdown on the
    // first active one.
    _feedAd.Play(this, {GetBtn, AdGetBtn}, CloseBtn);
}

void GetItemView::ClickGet() {
    // The action is taken out before anything else runs, so a second claim finds it empty and
    // cannot grant twice.
    auto action = _action;
    _action = nullptr;
    // CloseUI closes whichever panel is current, and after a video that may be another one.
    if (rewards::IsCurrent(this)) rewards::CloseUI();
    // _isad arrives as the notice's third parameter, which keeps it from adding an interaction ad
    // after a video.
    rewards::ShowUI("ui_reward", {_rewardType, _count, _isad});
    if (action) action();
}

void GetItemView::ClickAdGet() {
    auto* sdk = SDKManager::Instance();
    if (!sdk) return;
    engine::Ref<GetItemView> self = ref<GetItemView>();
    sdk->PlayVideoAd(AdType::ADReward, [self] {
        if (GetItemView* view = self.get()) view->ClickGet();
    });
}

void GetItemView::ClickClose() {
    auto row = _player ? TableManager::GetConfig<HeroTbl>(_player->Level) : nullptr;
    if (row && Utils::RandomResult(row->MergeFSAdPro))
        if (auto* sdk = SDKManager::Instance()) sdk->PlayFullScreenAd([](bool) {});
    _action = nullptr;
    rewards::CloseUI();
}

}  // namespace game
