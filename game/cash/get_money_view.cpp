/*
 * Offers a cash amount in one of three layouts: a plain claim, a claim after a video, or a doubled
 * claim after a video with a smaller undoubled one beside it. OnEnter reads the arguments and
 * BindValue picks the layout into _ad and _doubleAd, which are never both true. OnAfterShow then
 * starts a wait, after which Reveal releases the held-back buttons. The claim buttons all end in
 * GetMoney, which credits, closes and shows the notice. In audit mode OnEnter does the whole
 * payout itself.
 */
#include "game/cash/get_money_view.h"

#include <string>

#include "game/data/cash_text.h"
#include "game/foundation/atlas_manager.h"
#include "game/foundation/config.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/hero_tbl.h"
#include "game/foundation/utils.h"
#include "game/platform/sdk_manager.h"
#include "game/rewards/reward_hooks.h"
#include "game/rewards/reward_support.h"
#include "game/rewards/reward_types.h"
#include "game/ui/reveal_countdown.h"

namespace game {

namespace {

void SetShown(engine::Button* button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

}  // namespace

void GetMoneyView::Init() {
    auto bind = [this](engine::Button* button, void (GetMoneyView::*handler)()) {
        rewards::Bind(this, button, handler);
    };
    bind(CloseBtn, &GetMoneyView::ClickClose);
    // Both buttons claim the undoubled amount; they belong to different layouts, the plain one and
    // the doubled one.
    bind(GetBtn, &GetMoneyView::ClickGet);
    bind(SmallGetBtn, &GetMoneyView::ClickGet);
    bind(AdGetBtn, &GetMoneyView::ClickAdGet);
    bind(AdDoubleGetBtn, &GetMoneyView::ClickAdDoubleGet);
}

void GetMoneyView::OnEnter(const UIArgs& args) {
    UIBase::OnEnter(args);
    _player = rewards::Player();
    _money = static_cast<int>(rewards::ArgInt(args, 0));
    _type = rewards::ArgEnum(args, 1, EGetMoneyType::Task);
    _onClose = rewards::ArgAction(args, 2);
    _onGet = rewards::ArgAction(args, 3);
    _onAdGet = rewards::ArgAction(args, 4);
    _adMoneyLimit = Config::Get<int>("AdGetMoneyLimit", 500);
    // Needs the player, amount, type and limit set above, since all four can decide the layout.
    BindValue();
    auto* sdk = SDKManager::Instance();
    if (sdk) sdk->PlayFeedAd(nullptr, nullptr);

    // At most one caller action runs here, on-get before on-ad-get, and the on-close action is not
    // called.
    if (!rewards::InAudit() || !_player) return;
    // Audit mode never waits for a tap: the amount is credited at once.
    if (_onGet) {
        _onGet();
    } else if (_onAdGet) {
        _onAdGet();
    }
    _player->AddExp(ELevelUpExpType::GetMoney);
    _player->AddMoney(_money, _type);
    rewards::SavePlayer();
    rewards::CloseUI();
    rewards::ShowUI("ui_reward", {ERewardType::Money, _money});
}

// A count from the hook wins when the hook is set and returns a value. Otherwise the player's
// stored cells are counted, each bag adding one.
int GetMoneyView::BagCount(const PlayerData& player) {
    if (RewardHooks::GridBagCount)
        if (std::optional<int> onGrid = RewardHooks::GridBagCount()) return *onGrid;
    int bags = 0;
    for (const PackageData& cell : player.ItemDatas)
        bags += cell.itemData.ItemType == ItemType::Bag;
    return bags;
}

// Board rewards ask for a video while fewer than three bags are held, and sales are a plain claim.
// For the rest the limit decides: at 500, an amount of 500 needs the video, while 499 offers 998
// for one.
void GetMoneyView::BindValue() {
    if (MoneyCount) MoneyCount->text = CashText(_money);
    if (_type == EGetMoneyType::Board) {
        _doubleAd = false;
        _ad = _player && BagCount(*_player) < 3;
    } else if (_type == EGetMoneyType::Sell) {
        _ad = false;
        _doubleAd = false;
    } else {
        _ad = _money >= _adMoneyLimit;
        _doubleAd = _money < _adMoneyLimit;
    }
    // Both start hidden in every layout, and Reveal brings them back after the wait.
    SetShown(CloseBtn, false);
    SetShown(SmallGetBtn, false);
    if (_ad) {
        SetShown(GetBtn, false);
        SetShown(AdGetBtn, true);
        SetShown(AdDoubleGetBtn, false);
    } else if (_doubleAd) {
        SetShown(GetBtn, false);
        SetShown(AdGetBtn, false);
        SetShown(AdDoubleGetBtn, true);
        if (AdDoubleGetCount)
            AdDoubleGetCount->text = CashText(2 * static_cast<int64_t>(_money));
    } else {
        SetShown(GetBtn, true);
        // The plain claim is visible from the start but disabled until Reveal enables it.
        if (GetBtn) AtlasManager::SetButtonEnable(GetBtn, false);
        SetShown(AdGetBtn, false);
        SetShown(AdDoubleGetBtn, false);
    }
}

void GetMoneyView::OnAfterShow() {
    if (rewards::InAudit()) return;
    // A wait left from an earlier showing would otherwise release the buttons before the new one
    // ends.
    if (_reveal) StopRoutine(_reveal);
    float delay = Config::Get<float>("FeedAdDelaySeconds", 2.5f);
    _reveal = StartRoutine(Reveal(delay));
    // The wait is seen: a dial counts it down where the held-back button will be.
    if (auto* countdown = RevealCountdown::For(_doubleAd ? SmallGetBtn : _ad ? CloseBtn : GetBtn))
        countdown->Begin(delay);
}

// Closing becomes possible in every layout. The doubled one also gains its small claim and the
// plain one has its button enabled, while the single-video layout gets no claim without a video.
engine::Routine GetMoneyView::Reveal(float delay) {
    co_await engine::WaitSeconds(delay);
    if (_doubleAd) {
        SetShown(SmallGetBtn, true);
        SetShown(CloseBtn, true);
    } else {
        SetShown(CloseBtn, true);
        if (!_ad && GetBtn) AtlasManager::SetButtonEnable(GetBtn, true);
    }
}

void GetMoneyView::ClickGet() {
    bool watchedAd = false;
    // A plain Board claim may bring an interaction ad, with the chance taken from the HeroTbl row
    // of the player's level.
    if (_type == EGetMoneyType::Board && !_ad && _player) {
        auto row = TableManager::GetConfig<HeroTbl>(_player->Level);
        if (row && Utils::RandomResult(row->LittleRedPocketPro)) {
            if (auto* sdk = SDKManager::Instance()) sdk->PlayInteractionAd();
            watchedAd = true;
        }
    }
    // Copied first because GetMoney can close this popup, and the action must not depend on the
    // member afterwards.
    auto onGet = _onGet;
    GetMoney(_money, watchedAd);
    if (onGet) onGet();
}

void GetMoneyView::ClickAdGet() {
    auto* sdk = SDKManager::Instance();
    if (!sdk) return;
    engine::Ref<GetMoneyView> self = ref<GetMoneyView>();
    // Amount and action are fixed at the tap, so reopening the popup with other arguments during
    // the video does not change them.
    int money = _money;
    auto onAdGet = _onAdGet;
    sdk->PlayVideoAd(AdType::ADMoney, [self, money, onAdGet] {
        if (GetMoneyView* view = self.get()) view->GetMoney(money, true);
        if (onAdGet) onAdGet();
    });
}

void GetMoneyView::ClickAdDoubleGet() {
    auto* sdk = SDKManager::Instance();
    if (!sdk) return;
    engine::Ref<GetMoneyView> self = ref<GetMoneyView>();
    int money = 2 * _money;
    auto onAdGet = _onAdGet;
    sdk->PlayVideoAd(AdType::DoubleMoney, [self, money, onAdGet] {
        if (GetMoneyView* view = self.get()) view->GetMoney(money, true);
        if (onAdGet) onAdGet();
    });
}

// Credits nothing. The action is copied before closing and runs after it, so it may open another
// panel.
void GetMoneyView::ClickClose() {
    auto onClose = _onClose;
    rewards::CloseUI();
    if (onClose) onClose();
}

// Shared end of the plain, video and doubled claims; rewardMoney is already doubled when it comes
// from ClickAdDoubleGet. Without a player nothing is credited or shown.
void GetMoneyView::GetMoney(int rewardMoney, bool watchedAd) {
    PlayerData* player = rewards::Player();
    if (!player) return;
    player->AddExp(ELevelUpExpType::GetMoney);
    player->AddMoney(rewardMoney, _type);
    // A video answer may come after the popup was replaced; it still pays, but
    // closes only this popup.
    if (rewards::IsCurrent(this)) rewards::CloseUI();
    rewards::ShowUI("ui_reward", {ERewardType::Money, rewardMoney, watchedAd});
    rewards::SavePlayer();
}

}  // namespace game
