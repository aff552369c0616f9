/*
 * Shows a list of withdrawal rows with progress bars, beside a limited energy handout. The bars
 * live in the player's WithDrawVideoDataList; the view creates missing records and each row finds
 * its own by id. One rewarded video raises the bars of all table rows, and a full bar lets its row
 * ask for a payout, which is booked in the record once accepted. Ad and payout callbacks can
 * outlive the panel, so they work on the player's records and touch widgets only through a checked
 * Ref.
 */
#include "game/cash/daily_benefits_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/foundation/config.h"
#include "game/foundation/extension.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/utils.h"
#include "game/platform/sdk_manager.h"
#include "game/platform/we_chat_util.h"
#include "game/rewards/reward_support.h"
#include "game/ui/button_state.h"
#include "game/ui/tips_view.h"

namespace game {
namespace {

// Whole percent, rounded down: a bar short of full never reads 100%.
std::string PercentText(float progress) {
    // The tiny addition keeps a product that lands just under a whole number from losing a percent
    // to float error. NaN and infinity become 0 because casting them to int is undefined. 0.379
    // reads 37%.
    int percent = std::isfinite(progress) ? static_cast<int>(std::floor(progress * 100.f + 1e-3f)) : 0;
    return std::to_string(std::clamp(percent, 0, 100)) + "%";
}

// A setting the panel needs; a table without it is logged and gives fallback,
// so a bad download cannot take the button down with it.
template <class T>
T Setting(const char* key, T fallback) {
    try {
        return Config::Get<T>(key);
    } catch (const std::exception&) {
        return fallback;
    }
}

// The first record with the id wins. The pointer goes into the player's vector, so it must not be
// kept across an append.
WithDrawVideoData* FindData(PlayerData& player, int id) {
    for (WithDrawVideoData& data : player.WithDrawVideoDataList)
        if (data.Id == id) return &data;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- DailyBenefitsItem

void DailyBenefitsItem::Awake() {
    UIItemBase::Awake();
    rewards::Bind(this, withDrawBtn, &DailyBenefitsItem::withDrawBtnClickAction);
}

WithDrawVideoData* DailyBenefitsItem::Data() const {
    PlayerData* player = rewards::Player();
    return player ? FindData(*player, _data) : nullptr;
}

// Codes count up from id * 100 + 1 as withdrawals are used. For id 3 with number 5, five left
// gives 301 and three left gives 303. Rows cannot share a code while number stays at or below 100.
// A missing record counts as none left.
int DailyBenefitsItem::NextTierCode() const {
    const WithDrawVideoData* data = Data();
    int leave = data ? data->LeaveCount : 0;
    return _config.id * 100 + 1 + (_config.number - leave);
}

// The id is stored before the refresh, because updateItemProgress looks the record up through it.
void DailyBenefitsItem::InitializeItemProgress(const WithDrawVideoConfig& config, int dataId) {
    _config = config;
    _data = dataId;
    updateItemProgress();
    if (priceText) priceText->text = rewards::TextFormat("withdrawvideo_price", {config.amount});
    if (showProgressText)
        showProgressText->text =
            rewards::TextFormat("withdrawvideo_showProgressText", {config.amount});
}

// A finished row swaps its button for the Rewarded mark; otherwise the button is enabled from a
// progress of 1 up, the same bound the click tests. Without a record the row stays as it was.
void DailyBenefitsItem::updateItemProgress() {
    const WithDrawVideoData* data = Data();
    if (!data) return;
    if (progressSlider) progressSlider->SetValueWithoutNotify(data->Progress);
    if (progressNum) progressNum->text = PercentText(data->Progress);
    if (data->Finished) {
        if (Rewarded) Rewarded->SetActive(true);
        Extension::Hide(withDrawBtn);
        return;
    }
    if (Rewarded) Rewarded->SetActive(false);
    Extension::Show(withDrawBtn);
    if (withDrawBtn) Extension::SetEnable(withDrawBtn, data->Progress >= 1.f);
}

void DailyBenefitsItem::withDrawBtnClickAction() {
    const WithDrawVideoData* data = Data();
    if (!data || data->LeaveCount < 1 || data->Finished || data->Progress < 1.f) return;
    WeChatUtil* util = WeChatUtil::Instance();
    if (!util) return;
    // The server pays only a bound account: the binding is offered first, and
    // the player presses again once bound.
    if (!util->CheckWeChat() || util->HoldForUnsettled()) return;
    // The callback takes the id by value, so the payout is booked even if the row is gone by then;
    // the Ref guards just the repaint.
    int id = _data;
    engine::Ref<DailyBenefitsItem> self = ref<DailyBenefitsItem>();
    // Only an accepted payout uses up a withdrawal and empties the bar; after a
    // failure the player tries again with the same bar.
    util->WithDraw(
        NextTierCode(), kWithDrawType,
        [self, id] {
            BookPayout(id);
            if (DailyBenefitsItem* item = self.get()) item->updateItemProgress();
        },
        nullptr);
}

// With two withdrawals left, the first booking leaves one and an empty bar, and the second leaves
// none and marks the record finished. A finished or missing record is left alone, so the count is
// not taken below zero by a late call.
void DailyBenefitsItem::BookPayout(int id) {
    PlayerData* player = rewards::Player();
    WithDrawVideoData* done = player ? FindData(*player, id) : nullptr;
    if (!done || done->Finished) return;
    done->LeaveCount -= 1;
    done->Progress = 0;
    if (done->LeaveCount <= 0) done->Finished = true;
    rewards::SavePlayer();
}

// ---------------------------------------------------------------- DailyBenefitsView

void DailyBenefitsView::Init() {
    DailyFLAchieveEnergyBtnCD = Config::Get<int>("EnergyDailyFLAchieveBtnCD", 30);
    rewards::Bind(this, achieveTiliBtn, &DailyBenefitsView::achieveTiliBtnClickAction);
    rewards::Bind(this, watchAdsBtn, &DailyBenefitsView::watchAdsBtnClickAction);
    rewards::Bind(this, closeBtn, &DailyBenefitsView::Close);
}

void DailyBenefitsView::Close() {
    rewards::CloseUI();
}

void DailyBenefitsView::OnEnter(const UIArgs& args) {
    UIBase::OnEnter(args);
    _player = rewards::Player();
    if (SDKManager* sdk = SDKManager::Instance()) sdk->PlayFeedAd(nullptr, nullptr);
    // Scrolling stays off until the delayed call below turns it on and builds the rows.
    if (Scroll) Scroll->SetEnabled(false);
    engine::Ref<DailyBenefitsView> self = ref<DailyBenefitsView>();
    // "SetIndex": the list is built once the panel has settled.
    DelayRun(
        [self] {
            DailyBenefitsView* view = self.get();
            if (!view) return;
            if (view->Scroll) view->Scroll->SetEnabled(true);
            view->InitializePageData();
        },
        0.1f);
}

// A new record starts with an empty bar and the row's full number of withdrawals. Appending may
// move the vector's storage, so callers use the returned reference at once, before asking for
// another row.
WithDrawVideoData& DailyBenefitsView::DataFor(PlayerData& player, const WithDrawVideoConfig& row) {
    if (WithDrawVideoData* data = FindData(player, row.id)) return *data;
    player.WithDrawVideoDataList.push_back({row.id, 0.f, false, row.number});
    return player.WithDrawVideoDataList.back();
}

void DailyBenefitsView::InitializePageData() {
    PlayerData* player = rewards::Player();
    auto table = TableManager::GetTable<WithDrawVideoTbl>();
    if (!player || !table) return;
    if (achieveTiliBtn) Extension::SetEnable(achieveTiliBtn, player->TodayEnergyCount > 0);

    // Rows built earlier are reused and rebound in table order, so a second call creates no
    // duplicates.
    if (!_itemList.empty()) {
        for (size_t i = 0; i < _itemList.size() && i < table->list.size(); ++i)
            _itemList[i]->InitializeItemProgress(table->list[i],
                                                 DataFor(*player, table->list[i]).Id);
        return;
    }
    if (!Grid || !ItemObj.build) return;
    float count = static_cast<float>(table->list.size());
    // Rows are stacked from the top around the grid's centre. Three rows of 140 make a height of
    // 420, with row centres at 140, 0 and -140.
    Grid->transform().size = {Grid->transform().size.x, count * kItemHeight};
    for (size_t i = 0; i < table->list.size(); ++i) {
        const WithDrawVideoConfig& row = table->list[i];
        engine::GameObject* obj = engine::World::Instantiate(ItemObj, Grid);
        obj->SetName("DailyBenefitsItem" + std::to_string(row.id));
        obj->transform().localPosition = {
            0.f, count * kItemHeight / 2 - (static_cast<float>(i) + 0.5f) * kItemHeight, 0.f};
        obj->SetActive(true);
        auto* item = obj->GetComponent<DailyBenefitsItem>();
        if (!item) continue;
        item->InitializeItemProgress(row, DataFor(*player, row).Id);
        _itemList.push_back(item);
    }
    // Keeps the records DataFor may have appended while the rows were built.
    rewards::SavePlayer();
}

// Follows the cool-down alone; whether handouts remain today is applied separately through
// SetEnable, on building the page and after each claim.
void DailyBenefitsView::Update() {
    if (PlayerData* player = rewards::Player())
        ButtonState::SetUsable(achieveTiliBtn, player->DailyFLBtnCountDown <= 0);
}

void DailyBenefitsView::achieveTiliBtnClickAction() {
    PlayerData* player = rewards::Player();
    if (!player) return;
    int k = Setting<int>("withdrawVideoAchiveTLAdTypr", 0);
    // The cool-down is tested before the daily count, so a tap during it gets the remaining
    // seconds, cut to a whole number: 12.7 shows 12.
    if (player->DailyFLBtnCountDown > 0) {
        if (auto* tips = TipsView::Instance())
            tips->Show(rewards::TextFormat("withdrawvideo_cd",
                                           {static_cast<int>(player->DailyFLBtnCountDown)}));
        return;
    }
    if (player->TodayEnergyCount < 1) return;
    player->DailyFLBtnCountDown = static_cast<float>(DailyFLAchieveEnergyBtnCD);
    player->AddEnergy(1, EResourceSource::DailyBenefit);
    player->TodayEnergyCount -= 1;
    rewards::SavePlayer();
    if (achieveTiliBtn) Extension::SetEnable(achieveTiliBtn, player->TodayEnergyCount > 0);
    rewards::ShowTipByKey("withdrawvideo_rewardenergy");

    // The energy is already granted and saved here, so neither the roll nor a missing SDK can cost
    // the player the handout.
    if (!Utils::RandomResult(Setting<float>("EnergyFSADPro", 0.f))) return;
    SDKManager* sdk = SDKManager::Instance();
    if (!sdk) return;
    // Setting 2 picks the full-screen ad and 1 alternates, beginning with full-screen; other
    // values give the interaction ad. The flag flips just when an ad is about to play, so failed
    // rolls do not disturb the alternation.
    bool full = k == 2 || (k == 1 && _playFull);
    if (k == 1) _playFull = !_playFull;
    if (full) {
        sdk->PlayFullScreenAd([](bool) {});
    } else {
        sdk->PlayInteractionAd();
    }
}

void DailyBenefitsView::watchAdsBtnClickAction() {
    SDKManager* sdk = SDKManager::Instance();
    if (!sdk) return;
    engine::Ref<DailyBenefitsView> self = ref<DailyBenefitsView>();
    sdk->PlayVideoAd(AdType::ADWithDrawVideoHB, [self] {
        rewards::ShowUI("ui_tipsView", {rewards::Text("withdrawvideo_showtip")});
        PlayerData* player = rewards::Player();
        auto table = TableManager::GetTable<WithDrawVideoTbl>();
        if (!player || !table) return;
        // Each table row gets its own random step from the one video, including rows whose record
        // does not exist yet. This happens with the panel closed too; only the repaint below needs
        // it.
        for (const WithDrawVideoConfig& row : table->list)
            DataFor(*player, row).AddProgress(row.RandomResult());
        if (DailyBenefitsView* view = self.get())
            for (DailyBenefitsItem* item : view->_itemList) item->updateItemProgress();
        rewards::SavePlayer();
    });
}

}  // namespace game
