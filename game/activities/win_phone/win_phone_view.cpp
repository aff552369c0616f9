/*
 * Runs the phone lottery panel: a ring of eight prize cells, a list of chip counters and a
 * delivery address form. A tap goes through Turn, which checks and perhaps plays a video, to
 * DrawSteps, which picks the prize, charges the draw and saves. Only then does SpinRoutine move
 * the light to the cell already chosen, and ShowAwardView opens the popup and redraws the numbers.
 * The draw button works from a snapshot of the player's data, so TakeSnapshot has to follow a
 * change to it; the chip list reads the player directly. The address form edits drafts that reach
 * the player only on saving.
 */
#include "game/activities/win_phone/win_phone_view.h"

#include "engine/sys/clock.h"
#include "engine/sys/log.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/win_phone_misc_tbl.h"
#include "game/platform/sdk_manager.h"
#include "game/rewards/reward_support.h"
#include "game/ui/button_state.h"
#include "game/ui/tips_view.h"

namespace game {

namespace {

// Used in two ways: ChipLook searches by type, while DrawExchangeList takes row i for list entry
// i. Reordering rows therefore moves entries in the list, and there must be a row for each entry.
// Rows that name one sprite twice look the same in audit mode.
constexpr WinPhoneChipLook kChips[] = {
    {WinPhoneMiscTbl::PHONE_CHIP_1, "dh_item_phone1Chip", "ui_icon_dh_xj", ERewardType::WinPhone_Phone1Chip, "ui_icon_dh_xj"},
    {WinPhoneMiscTbl::JD_CHIP_50, "dh_item_jd1Chip", "ui_icon_dh_cdb", ERewardType::WinPhone_JD50Chip, "ui_icon_dh_lbs"},
    {WinPhoneMiscTbl::JD_CHIP_100, "dh_item_jd2Chip", "ui_icon_dh_gz", ERewardType::WinPhone_JD100Chip, "ui_icon_dh_lbs2"},
    {WinPhoneMiscTbl::MONEY, "dh_item_moneyChip", "ui_icon_dh_bwb", ERewardType::WinPhone_MoneyChip, "ui_icon_dh_zs"},
    {WinPhoneMiscTbl::HF_CHIP_50, "dh_item_hf1Chip", "ui_icon_dh_xyy", ERewardType::WinPhone_HF50Chip, "ui_icon_dh_hbs"},
    {WinPhoneMiscTbl::HF_CHIP_100, "dh_item_hf2Chip", "ui_icon_dh_xfs", ERewardType::WinPhone_HF100Chip, "ui_icon_dh_hbs2"},
    {WinPhoneMiscTbl::AIR_CHIP, "dh_item_airChip", "ui_icon_dh_cz", ERewardType::WinPhone_AirChip, "ui_icon_dh_cz"},
    {WinPhoneMiscTbl::PHONE_CHIP_2, "dh_item_phone2Chip", "ui_icon_dh_bz", ERewardType::WinPhone_Phone2Chip, "ui_icon_dh_bz"},
};

// With end cell 4 the first lap takes 8 x 0.1 = 0.8 s, the second 0.1 + 0.125 + 0.15 + 0.175 =
// 0.55 s, and the pause 0.8 s: 2.15 s in all.
constexpr float kFirstStep = 0.1f;  // seconds per cell on the first lap
constexpr float kLastStep = 0.2f;   // and on reaching the end cell of the second
constexpr float kEndPause = 0.8f;
constexpr const char* kFreeLook = "ui_btn_mfcj";
constexpr const char* kVideoLook = "ui_btn_kscj";

// Characters, not bytes: a Chinese address is three bytes a character.
size_t Utf8Length(const std::string& text) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so each character counts
    // once, at its lead byte: "地址" is six bytes and gives 2.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

void ShowTip(const std::string& text) {
    if (auto* tips = TipsView::Instance()) tips->Show(text);
}

std::shared_ptr<WinPhoneMiscTbl> Misc() { return TableManager::GetTable<WinPhoneMiscTbl>(); }
std::shared_ptr<WinPhoneTurntableRewardsTbl> Prizes() {
    return TableManager::GetTable<WinPhoneTurntableRewardsTbl>();
}
// In audit mode the cash and voucher chips are drawn as gem chips.
std::string ChipIcon(const WinPhoneChipLook& look) {
    return rewards::InAudit() ? look.auditIcon : look.icon;
}

// A table that is not loaded counts as closed.
bool IsOpen() {
    auto misc = Misc();
    return misc && misc->IsOpen();
}

}  // namespace

// The most chips of a kind a player can hold: a draw that would reach the
// table's cap is never given, so counters stop one below it.
int MostChips(int chipType) {
    // A cap of 100 gives 99. Money has its own cap, and the other kinds share huaWeiChipMax.
    // Without the table the result is 0, so callers must not divide by it unchecked.
    auto misc = TableManager::GetTable<WinPhoneMiscTbl>();
    if (!misc || misc->list.empty()) return 0;
    const WinPhoneMiscConfig& settings = misc->list.front();
    return (chipType == WinPhoneMiscTbl::MONEY ? settings.RMBChipMax : settings.huaWeiChipMax) - 1;
}

const WinPhoneChipLook* ChipLook(int rewardType) {
    // The result points into the static table and stays valid. An unknown type gives null, on
    // which callers skip the drawing or the popup.
    for (const WinPhoneChipLook& look : kChips)
        if (look.type == rewardType) return &look;
    return nullptr;
}

void WinPhoneView::Init() {
    rewards::Bind(this, TurnBtn, &WinPhoneView::Turn);
    rewards::Bind(this, Close, &WinPhoneView::OnClickBack);
    rewards::Bind(this, Address, &WinPhoneView::ExchangeTips);
    rewards::Bind(this, AddressCloseBtn, &WinPhoneView::HideAddress);
    rewards::Bind(this, tipsBtn, &WinPhoneView::ShowTips);
    rewards::Bind(this, tipsCloseBtn, &WinPhoneView::HideTips);
    rewards::Bind(this, GetMessageBtn, &WinPhoneView::OnClickMessagetBtn);
    engine::Ref<WinPhoneView> self = ref<WinPhoneView>();
    // Turns a member handler into a listener that holds a Ref instead of this, so an event
    // arriving after the view is gone does nothing.
    auto onEnd = [self](void (WinPhoneView::*handler)(const std::string&)) {
        return [self, handler](const std::string& value) {
            if (WinPhoneView* view = self.get()) (view->*handler)(value);
        };
    };
    if (NameInput) NameInput->onEndEdit.AddListener(onEnd(&WinPhoneView::GetInputNameValue));
    if (PhoneInput) PhoneInput->onEndEdit.AddListener(onEnd(&WinPhoneView::GetInputPhoneValue));
    if (AddressInput)
        AddressInput->onEndEdit.AddListener(onEnd(&WinPhoneView::GetInputAddressValue));
    if (AddressGo) AddressGo->SetActive(false);
    if (tips) tips->SetActive(false);
    // A store-review build gives no goods to ship: no delivery address.
    if (Address) Address->gameObject()->SetActive(!rewards::InAudit());
}

void WinPhoneView::OnEnter(const UIArgs& args) {
    UIBase::OnEnter(args);
    // The mask and _spinning are otherwise cleared only by ShowAwardView at the end of a spin, so
    // a spin that was cut short would leave them set for the next visit.
    if (Mask) Mask->SetActive(false);
    // Has to come before GetWinPhoneInitInfo, which reads the player and returns early without
    // one.
    _player = rewards::Player();
    Lang = LocalizationManager::Instance();
    _spinning = false;
    GetWinPhoneInitInfo();
    HideHighlights();
    HideTips();
    if (AddressGo) AddressGo->SetActive(false);
    _showingAd = false;
    if (TimeText && _player) {
        // The range shown is the start day and the day seven later: a start on the 1st reads as
        // 1st to 8th. A start time that does not parse leaves the label empty.
        auto start = engine::DateTime::Parse(_player->SevenGoalDatas.StartTime);
        TimeText->text = start ? "活动时间:" + start->ToString("yyyy-MM-dd") + "~" +
                                     start->AddDays(7).ToString("yyyy-MM-dd")
                               : std::string();
    }
    if (auto* sdk = SDKManager::Instance()) sdk->PlayBannerAd();
}

void WinPhoneView::GetWinPhoneInitInfo() {
    // When closed, the snapshot and the board are left as they were; the rest of the panel still
    // opens.
    if (!IsOpen()) {
        rewards::ShowTipByKey("win_phoneNotOpen");
        return;
    }
    if (!_player) return;
    TakeSnapshot();
    auto prizes = Prizes();
    // The round is brought up to date first, because RoundRows below is asked for the rows of
    // CurrentRound.
    if (prizes && prizes->UpdateTurntableRewardPoolRound(_player->WinPhoneData)) rewards::SavePlayer();
    // Cell i shows entry i of this list, while the light stops at the drawn row's rewardIndex. The
    // two agree only if a row's position in the round equals its rewardIndex.
    _rewardInfos.clear();
    if (prizes)
        for (const WinPhoneTurntableRewardsConfig* row : prizes->RoundRows(_player->WinPhoneData.CurrentRound))
            _rewardInfos.push_back({row->rewardName, row->rewardType, row->count});
    rewards::SavePlayer();
    InitView();
}

// Copies the counts out of the player's data. Turn and DrawTurnCount rely on remainPlayCount from
// here, so a draw must refresh it before either runs again.
void WinPhoneView::TakeSnapshot() {
    const WinPhoneData& data = _player->WinPhoneData;
    _winPhoneBaseInfo.remainPlayCount = data.GetRemainPlayCount(_player->Level);
    _winPhoneBaseInfo.huaWeiChipCount = data.PhoneChipCount1;
    _winPhoneBaseInfo.iphoneChipCount = data.PhoneChipCount2;
    _winPhoneBaseInfo.RMBChipCount = data.RMBChipCount;
    _winPhoneBaseInfo.JD50ChipCount = data.JDChipCount1;
    _winPhoneBaseInfo.JD100ChipCount = data.JDChipCount2;
    _winPhoneBaseInfo.HF50ChipCount = data.HFChipCount1;
    _winPhoneBaseInfo.HF100ChipCount = data.HFChipCount2;
    _winPhoneBaseInfo.AIRChipCount = data.AIRChipCount;
}

void WinPhoneView::InitView() {
    DrawTurnCount();
    for (size_t i = 0; i < TurnTableItems.size(); ++i) {
        WinPhoneTurnTableItem* cell = TurnTableItems[i];
        // With fewer rewards than cells, the remaining cells keep their former look.
        if (!cell || i >= _rewardInfos.size()) continue;
        if (const WinPhoneChipLook* look = ChipLook(_rewardInfos[i].rewardType)) {
            if (cell->ReardName) cell->ReardName->text = rewards::Text(look->labelKey);
            rewards::SetUISprite(cell->Icon, ChipIcon(*look), false);
        }
    }
    DrawExchangeList();
}

void WinPhoneView::DrawTurnCount() {
    int left = _winPhoneBaseInfo.remainPlayCount;
    if (TurnCount) TurnCount->text = rewards::TextFormat("win_phone_left_times", {left});
    // Must match the test in Turn: at exactly FreeDrawAt draws left the draw is still free, one
    // below it needs a video.
    bool video = left < FreeDrawAt;
    if (TurnBtn)
        if (auto* image = TurnBtn->gameObject()->GetComponent<engine::Image>())
            image->sprite = video ? kVideoLook : kFreeLook;
    if (TurnAdObj) TurnAdObj->SetActive(video);
    // Closed, or with no draw left today, a tap only says why.
    ButtonState::SetUsable(TurnBtn, IsOpen() && left >= 1);
}

void WinPhoneView::DrawExchangeList() {
    if (!_player) return;
    for (size_t i = 0; i < DHRedItems.size(); ++i) {
        DHRedItem* entry = DHRedItems[i];
        if (!entry) continue;
        const WinPhoneChipLook& look = kChips[i];
        int count = _player->WinPhoneData.ChipCount(look.type);
        if (entry->Name) entry->Name->text = rewards::Text(look.labelKey);
        // With a cap of 100 and 33 chips the label reads "33/99" and the slider is set to 1/3. The
        // check on most avoids a division by zero when the table is missing.
        int most = MostChips(look.type);
        if (entry->ClipCount) entry->ClipCount->text = std::to_string(count) + "/" + std::to_string(most);
        if (entry->ClipSlider)
            entry->ClipSlider->SetValueWithoutNotify(most > 0 ? static_cast<float>(count) / static_cast<float>(most) : 0.f);
        if (entry->Icon) {
            rewards::SetUISprite(entry->Icon, ChipIcon(look), false);
            entry->Icon->transform().localScale = glm::vec3(0.8f);
        }
    }
}

void WinPhoneView::HideHighlights() {
    for (WinPhoneTurnTableItem* cell : TurnTableItems)
        if (cell && cell->Occlude) cell->Occlude->SetActive(false);
}

// Gives the first lit cell by index, or -1 when none is lit. After a spin this is the end cell,
// which stays lit until the next draw or visit.
int WinPhoneView::LitCell() const {
    for (size_t i = 0; i < TurnTableItems.size(); ++i)
        if (TurnTableItems[i] && TurnTableItems[i]->Occlude && TurnTableItems[i]->Occlude->activeSelf())
            return static_cast<int>(i);
    return -1;
}

void WinPhoneView::Turn() {
    if (_showingAd || _spinning || !_player) return;
    // Everything that would refuse the draw is asked before anything is spent:
    // the attempt, the video and the draw itself.
    if (!IsOpen()) {
        rewards::ShowTipByKey("win_phoneNotOpen");
        return;
    }
    if (_winPhoneBaseInfo.remainPlayCount < 1) {
        rewards::ShowTipByKey("win_phone_no_drawtimes");
        return;
    }
    auto prizes = Prizes();
    // Refused only when both sources are empty, the same two that DrawSteps tries in turn.
    if (!prizes || (prizes->TurntableRewardKeys(_player->WinPhoneData).empty() &&
                    !prizes->FallbackReward(_player->WinPhoneData))) {
        rewards::ShowTipByKey("win_phone_noReward");
        return;
    }
    // Counted per accepted tap and saved before the video starts, not when a prize is drawn.
    _player->SevenGoalDatas.AddTaskProgress(SevenGoalType::DH, 1);
    rewards::SavePlayer();
    if (_winPhoneBaseInfo.remainPlayCount >= FreeDrawAt) {
        DrawSteps();
        return;
    }
    auto* sdk = SDKManager::Instance();
    if (!sdk) return;
    _showingAd = true;
    engine::Ref<WinPhoneView> self = ref<WinPhoneView>();
    // The draw happens only in the callback. The Ref makes it a no-op if the view has gone by
    // then.
    sdk->PlayVideoAd(AdType::WinPhone, [self] {
        if (WinPhoneView* view = self.get()) view->DrawSteps();
    });
    _showingAd = false;
}

void WinPhoneView::DrawSteps() {
    // Reached directly for a free draw and from the video callback otherwise, so it repeats the
    // checks, this time against the player's current data and not the snapshot.
    if (!_player || _spinning) return;
    if (!IsOpen()) {
        rewards::ShowTipByKey("win_phoneNotOpen");
        return;
    }
    if (_player->WinPhoneData.GetRemainPlayCount(_player->Level) < 1) {
        rewards::ShowTipByKey("win_phone_noCount");
        return;
    }
    auto prizes = Prizes();
    const WinPhoneTurntableRewardsConfig* reward =
        prizes ? prizes->RandomTurntableReward(_player->WinPhoneData) : nullptr;
    // The fallback is asked only when the random pick finds nothing.
    if (!reward && prizes) reward = prizes->FallbackReward(_player->WinPhoneData);
    if (!reward) {
        // Nothing left to win this round: the draw is not taken.
        rewards::ShowTipByKey("win_phone_noReward");
        return;
    }
    // Copied because the prize is needed by the routine long after this call, and independently of
    // the table row. A non-null reward also means prizes is non-null for the rest of the method.
    WinPhoneTurntableRewardsConfig drawn = *reward;
    _player->WinPhoneTurnCount -= 1;
    HideHighlights();
    // The result is recorded, the round updated and all of it saved before the light starts. A
    // game closed during the spin loses the animation, not the draw. The labels keep the old
    // numbers until ShowAwardView, so they don't give the result away early.
    _player->WinPhoneData.DoPlay(drawn);
    TakeSnapshot();
    prizes->UpdateTurntableRewardPoolRound(_player->WinPhoneData);
    rewards::SavePlayer();
    _spinning = true;
    StartRoutine(SpinRoutine(drawn.rewardIndex, drawn));
}

// The prize is passed by value, so the coroutine keeps its own copy across the waits. endCell must
// lie from 0 to CellCount - 1, or the second loop never meets its break.
engine::Routine WinPhoneView::SpinRoutine(int endCell, WinPhoneTurntableRewardsConfig reward) {
    if (Mask) Mask->SetActive(true);
    _addTime = kFirstStep;
    for (WinPhoneTurnTableItem* cell : TurnTableItems) {
        if (cell && cell->Occlude) cell->Occlude->SetActive(true);
        co_await engine::WaitSeconds(_addTime);
        if (cell && cell->Occlude) cell->Occlude->SetActive(false);
    }
    // The second lap slows down evenly to reach kLastStep at the end cell.
    for (int k = 0;; ++k) {
        WinPhoneTurnTableItem* cell = TurnTableItems[static_cast<size_t>(k % CellCount)];
        if (cell && cell->Occlude) cell->Occlude->SetActive(true);
        // Leaves before the cell is switched off, so the light stays on the prize. It also comes
        // before the division below, which for end cell 0 would divide by zero.
        if (k % CellCount == endCell) break;
        co_await engine::WaitSeconds(_addTime);
        // For end cell 4 each step adds 0.1 / 4 = 0.025 s.
        _addTime += (kLastStep - kFirstStep) / static_cast<float>(endCell);
        if (cell && cell->Occlude) cell->Occlude->SetActive(false);
    }
    co_await engine::WaitSeconds(kEndPause);
    ShowAwardView(reward);
}

void WinPhoneView::ShowAwardView(const WinPhoneTurntableRewardsConfig& reward) {
    // Cleared before the redraw; the mask goes last, once the popup has been requested and the
    // list is up to date.
    _spinning = false;
    DrawTurnCount();
    engine::Log::InfoFormat("ShowAwardView:awardType={0}", reward.rewardType);
    if (const WinPhoneChipLook* look = ChipLook(reward.rewardType))
        rewards::ShowUI("ui_reward", {look->rewardType, reward.count, true});
    rewards::SavePlayer();
    DrawExchangeList();
    if (Mask) Mask->SetActive(false);
}

void WinPhoneView::OnClickBack() {
    rewards::CloseUI();
}

// ---------------------------------------------------------------- address form

void WinPhoneView::ExchangeTips() {
    if (_player) {
        std::vector<std::string>& stored = _player->AddressList;
        // The list holds name, phone and address in that order. Resizing pads a new or short list
        // with empty strings, so the three reads below stay in range.
        stored.resize(3);
        _name = stored[0];
        _phone = stored[1];
        _address = stored[2];
    }
    // Reopening the form shows what is stored, so edits that were not saved are dropped here, not
    // in HideAddress.
    if (NameInput) NameInput->SetText(_name);
    if (PhoneInput) PhoneInput->SetText(_phone);
    if (AddressInput) AddressInput->SetText(_address);
    if (AddressGo) AddressGo->SetActive(true);
}

void WinPhoneView::HideAddress() {
    if (AddressGo) AddressGo->SetActive(false);
}

// Runs when editing ends. A refused value leaves the draft at its last accepted one; the phone and
// address handlers do the same.
void WinPhoneView::GetInputNameValue(const std::string& value) {
    if (value.empty()) {
        ShowTip("请输入名字");
        return;
    }
    _name = value;
}

void WinPhoneView::GetInputPhoneValue(const std::string& value) {
    // Needs at least 11 characters: 10 are refused, 11 pass.
    if (value.empty() || Utf8Length(value) <= 10) {
        ShowTip("请输入正确的手机号");
        return;
    }
    _phone = value;
}

void WinPhoneView::GetInputAddressValue(const std::string& value) {
    // Needs at least 12 characters, counted as characters and not bytes, so a Chinese address is
    // not let through at a third of the length.
    if (value.empty() || Utf8Length(value) <= 11) {
        ShowTip("请输入正确的地址");
        return;
    }
    _address = value;
}

void WinPhoneView::OnClickMessagetBtn() {
    // Only emptiness is tested here, since the end-edit handlers have already applied the length
    // rules to what they put in the drafts.
    if (_name.empty()) return ShowTip("请输入名字");
    if (_phone.empty()) return ShowTip("请输入手机号");
    if (_address.empty()) return ShowTip("请输入地址");
    if (!_player) return;
    _player->AddressList.resize(3);
    _player->AddressList[0] = _name;
    _player->AddressList[1] = _phone;
    _player->AddressList[2] = _address;
    // Saved at once, so a tip that says it is saved is true even if the game ends now.
    rewards::SavePlayer();
    ShowTip("保存成功");
}

void WinPhoneView::ShowTips() {
    // Uses the same figure as the phone chip's counter in the list, so the rules text and the
    // counter agree. It is formatted at each opening.
    if (tipsDesc) tipsDesc->text = rewards::TextFormat("win_phone_tips_desc", {MostChips(WinPhoneMiscTbl::PHONE_CHIP_1)});
    if (tips) tips->SetActive(true);
}

void WinPhoneView::HideTips() {
    if (tips) tips->SetActive(false);
}

}  // namespace game
