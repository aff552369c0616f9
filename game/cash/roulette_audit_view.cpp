/*
 * Runs a prize wheel paid from the player's Money, one spin at a time or as a batch behind a
 * confirmation. Both ways check the balance, deduct and save the price, and then call Draw, which
 * picks a table row and records experience and task progress. A single spin passes its prize to a
 * popup, while the batch adds up its prizes, credits them once and shows the totals in its own
 * overlay. Handlers that use the player's data return early without it.
 */
#include "game/cash/roulette_audit_view.h"

#include <string>

#include "engine/sys/log.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/table_manager.h"
#include "game/rewards/reward_support.h"
#include "game/rewards/reward_types.h"
#include "game/ui/button_state.h"

namespace game {

namespace {

// Values of rewardType in the wheel's table; rows of other types pay nothing here.
constexpr int kEnergy = 1;
constexpr int kRedPocket = 2;
constexpr const char* kMoneyIcon = "ui_icon8";
constexpr const char* kEnergyIcon = "ui_icon_tlz";

void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

}  // namespace

void RouletteAuditView::Init() {
    rewards::Bind(this, CloseBtn, &RouletteAuditView::ClickClose);
    rewards::Bind(this, GoBtn, &RouletteAuditView::ClickGo);
    // This button just opens the confirmation; the batch is paid for and drawn from SureBtn.
    rewards::Bind(this, TenGoBtn, &RouletteAuditView::ClickShow);
    rewards::Bind(this, SureBtn, &RouletteAuditView::ClickTenGo);
    rewards::Bind(this, QBtn, &RouletteAuditView::ClickQ);
    rewards::Bind(this, SBtn, &RouletteAuditView::ClickS);
    rewards::Bind(this, CBtn, &RouletteAuditView::ClickS);
}

void RouletteAuditView::OnEnter(const UIArgs& args) {
    UIBase::OnEnter(args);
    // Hides whatever overlay was open when the panel was last left.
    if (Tips) Tips->SetActive(false);
    if (TenRewardGO) TenRewardGO->SetActive(false);
    _playerData = rewards::Player();
    _lang = LocalizationManager::Instance();
    if (Price) Price->text = std::to_string(Count);
    if (Message) Message->text = rewards::Text("roulette_message");
}

// One spin without its price: charging, saving and paying the prize are the caller's work. The
// caller must have checked _playerData. Experience and the task count are added even when no row
// could be drawn. The row is copied, so the result does not depend on the table staying loaded.
std::optional<RouletteConfig> RouletteAuditView::Draw() {
    auto table = TableManager::GetTable<RouletteTbl>();
    const RouletteConfig* row = table ? table->Random() : nullptr;
    _randReward = row ? std::optional<RouletteConfig>(*row) : std::nullopt;
    _playerData->AddExp(ELevelUpExpType::Roulette);
    _playerData->TaskData.AddTaskCount(ETaskType::Roulette, 1);
    return _randReward;
}

void RouletteAuditView::Update() {
    if (!_playerData) return;
    ButtonState::SetUsable(GoBtn, _playerData->Money >= Count);
    // Widened before multiplying, so the batch price is computed in 64 bits, as in ClickTenGo.
    ButtonState::SetUsable(SureBtn, _playerData->Money >= static_cast<int64_t>(TenSpins) * Count);
}

void RouletteAuditView::ClickGo() {
    if (!_playerData) return;
    if (_playerData->Money < Count) {
        rewards::ShowTipByKey("TheStudySkillNeedMonryNotEnough");
        return;
    }
    _playerData->Money -= Count;
    rewards::SavePlayer();
    std::optional<RouletteConfig> reward = Draw();
    // The save above recorded the price before the draw; this one records the experience and task
    // progress Draw added.
    rewards::SavePlayer();
    if (!reward) {
        engine::Log::Error("roulette audit: no segment to draw");
        return;
    }
    if (reward->rewardType == kRedPocket) {
        // The money is not credited here, since the popup opened with this amount does that
        // itself.
        rewards::ShowUI("ui_getmoney", {reward->count, EGetMoneyType::Roulette});
    } else if (reward->rewardType == kEnergy) {
        // A row with Ad() set adds no energy here and hands the amount to the ad popup; otherwise
        // it is credited and saved before the notice.
        if (reward->Ad()) {
            rewards::ShowUI("ui_adreward", {ERewardType::Energy, reward->count, true});
        } else {
            _playerData->AddEnergy(reward->count, EResourceSource::ReviewWheel);
            rewards::SavePlayer();
            rewards::ShowUI("ui_reward", {ERewardType::Energy, reward->count});
        }
    }
}

void RouletteAuditView::ClickShow() {
    if (Tips) Tips->SetActive(true);
}

void RouletteAuditView::ClickTenGo() {
    if (!_playerData) return;
    int64_t price = static_cast<int64_t>(TenSpins) * Count;
    // Checked again at the tap, whatever state the button is in. A shortfall returns before the
    // confirmation is hidden, so it stays open.
    if (_playerData->Money < price) {
        rewards::ShowTipByKey("TheStudySkillNeedMonryNotEnough");
        return;
    }
    if (Tips) Tips->SetActive(false);
    _playerData->Money -= price;
    rewards::SavePlayer();
    int64_t money = 0;
    int energy = 0;
    for (int i = 0; i < TenSpins; ++i) {
        std::optional<RouletteConfig> reward = Draw();
        if (!reward) continue;
        // Prizes are only summed in the loop, so a batch opens no popup per spin, and a row's Ad()
        // is not consulted.
        if (reward->rewardType == kRedPocket) money += reward->count;
        if (reward->rewardType == kEnergy) energy += reward->count;
    }
    _playerData->AddEnergy(energy, EResourceSource::ReviewWheel);
    _playerData->AddMoney(money, EGetMoneyType::Roulette);
    ShowTenResult(money, energy);
    rewards::SavePlayer();
}

// Money 300 with energy 2 uses the side slots, money left and energy right. A single kind uses the
// centre slot. If both totals are zero, the centre shows the money icon with 0.
void RouletteAuditView::ShowTenResult(int64_t money, int energy) {
    if (TenRewardGO) TenRewardGO->SetActive(true);
    bool both = energy > 0 && money > 0;
    SetShown(Icon1, !both);
    SetShown(Count1, !both);
    SetShown(Icon2, both);
    SetShown(Count2, both);
    SetShown(Icon3, both);
    SetShown(Count3, both);
    if (both) {
        rewards::SetUISprite(Icon2, kMoneyIcon, false);
        if (Count2) Count2->text = std::to_string(money);
        rewards::SetUISprite(Icon3, kEnergyIcon, false);
        if (Count3) Count3->text = std::to_string(energy);
    } else if (energy <= 0) {
        rewards::SetUISprite(Icon1, kMoneyIcon, false);
        if (Count1) Count1->text = std::to_string(money);
    } else {
        rewards::SetUISprite(Icon1, kEnergyIcon, false);
        if (Count1) Count1->text = std::to_string(energy);
    }
}

void RouletteAuditView::ClickQ() {
    if (Tips) Tips->SetActive(false);
}

void RouletteAuditView::ClickS() {
    if (TenRewardGO) TenRewardGO->SetActive(false);
}

void RouletteAuditView::ClickClose() {
    rewards::CloseUI();
}

}  // namespace game
