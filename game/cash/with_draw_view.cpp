/*
 * Builds the withdrawal panel from the tier table and carries a withdrawal from press to booking.
 * OnEnter rebuilds the toggles; a tap on one goes through Switch, which writes the tier's
 * requirement and leaves that toggle on, and GetCurSelect reads the selection back from the
 * toggles. A press runs the checks of OnGetMoney, then the video, then RequestPayout, whose
 * success callback calls BookWithdrawal to change the record. The panel may close in between, so
 * the callbacks hold a ref to the view and their own copy of the tier. BookTierPayout does the
 * same booking from a payout code alone.
 */
#include "game/cash/with_draw_view.h"

#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/sys/clock.h"
#include "engine/sys/log.h"
#include "game/data/data_manager.h"
#include "game/foundation/atlas_manager.h"
#include "game/foundation/config.h"
#include "game/foundation/extension.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/utils.h"
#include "game/platform/sdk_manager.h"
#include "game/platform/we_chat_util.h"
#include "game/data/cash_text.h"
#include "game/rewards/reward_support.h"
#include "game/ui/button_state.h"

namespace game {
namespace {

// Ids 1 to 10 are cash tiers and 11 to 99 ingot tiers; InitView logs and skips the rest.
constexpr int kLastCashTier = 10;
constexpr int kLastIngotTier = 99;

// The bookkeeping of an accepted withdrawal of row, on the live record: deduct,
// count, and for cash a history record and the daily gate.
void BookWithdrawal(const WithDrawConfig& row) {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    PlayerData& player = data->PlayerData();
    int64_t units = Units(row.amount);
    if (IsCashTier(row.id)) {
        player.UseMoney(static_cast<float>(units), EGetMoneyType::WithDraw);
        player.WithDrawData.AddWithDraw(row.id);
        player.WithDrawData.WithDrawRecordList.emplace_back(
            engine::Clock::Now().ToString("yyyy-MM-dd HH:mm:ss"), -static_cast<float>(units),
            static_cast<int>(EGetMoneyType::WithDraw));
        player.WithDrawData.CloseDailyGate();
    } else {
        player.UseYuanbao(static_cast<int>(units), "withdrawal");
        player.WithDrawData.AddWithDraw(row.id);
    }
    // Cash and ingot tiers share this count, which OnGetMoney holds against DailyWithDrawCount.
    player.TotalWithDrawCount += 1;
    data->SavePlayerData();
}

void SetShown(engine::GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

}  // namespace

// Integer division drops the ordinal: code 1203 names row 12. A code whose row is not in the table
// is logged and books nothing, since the amount comes from the row.
void BookTierPayout(int code) {
    auto table = TableManager::GetTable<WithDrawTbl>();
    const WithDrawConfig* row = table ? table->GetDrawItemById(code / 100) : nullptr;
    if (!row) {
        engine::Log::ErrorFormat("accepted withdrawal {0} names no tier", code);
        return;
    }
    BookWithdrawal(*row);
}

// The float is widened before scaling and the result rounded, not cut: 0.7f becomes about
// 6999.9999 and gives 7000.
int64_t Units(float yuan) {
    return std::llround(static_cast<double>(yuan) * 10000.0);
}

// There is no lower bound: 0, the id for no selection, would count as cash, so the withdrawal
// checks test for 0 first.
bool IsCashTier(int id) {
    return id <= kLastCashTier;
}

// ---------------------------------------------------------------- WithDrawToggle

void WithDrawToggle::Awake() {
    UIItemBase::Awake();
    rewards::Bind(this, Button, &WithDrawToggle::OnClick);
}

// Fills the button from its row and the player's count, and selects it if it can be clicked and
// nothing is selected yet. With a null view the toggle is filled but its taps reach nothing.
void WithDrawToggle::BindData(const WithDrawConfig& config, WithDrawView* view) {
    _canClick = true;
    _config = config;
    _view = view ? view->ref<WithDrawView>() : engine::Ref<WithDrawView>();
    _id = config.id;
    Lang = LocalizationManager::Instance();

    std::string amount = rewards::TextFormat("money_rule2", {config.amount});
    if (Amount) Amount->text = amount;
    if (UAmount) UAmount->text = amount;
    SetShown(LeftObj, true);
    const char* leftKey = config.maxCount == -1 ? "withdraw_left1" : "withdraw_left";

    PlayerData* player = rewards::Player();
    int count = player ? player->WithDrawData.GetCount(_id) : 0;
    bool noneSelected = !view || view->GetCurSelect() == 0;
    if (count < 1) {
        if (LeftCount) LeftCount->text = rewards::TextFormat(leftKey, {config.maxCount});
        if (noneSelected) OnClick();
        return;
    }
    // With maxCount 3 and 3 made, left is 0 and the button is disabled. With maxCount -1 left is
    // negative, so that case is tested apart, and the text gets 0 in place of a negative number.
    int left = config.maxCount - count;
    // A tier whose count is used up is disabled: greyed, and a tap does nothing.
    _canClick = left >= 1 || config.maxCount == -1;
    AtlasManager::SetButtonEnable(Button, _canClick);
    if (LeftCount) LeftCount->text = rewards::TextFormat(leftKey, {left > 0 ? left : 0});
    if (noneSelected && _canClick) OnClick();
}

// A new toggle starts as off, so a first SetIsOn(false) returns early and the template's own look
// stays until the toggle has been on once.
void WithDrawToggle::SetIsOn(bool value) {
    if (value == _isOn) return;
    _isOn = value;
    SetShown(Active, value);
    SetShown(UnActive, !value);
    if (Amount) Amount->color = value ? kOnColor : kOffColor;
}

void WithDrawToggle::OnClick() {
    if (!_canClick) return;
    if (WithDrawView* view = _view.get()) view->Switch(_id);
}

// ---------------------------------------------------------------- WithDrawView

void WithDrawView::Init() {
    rewards::Bind(this, CloseButton, &WithDrawView::OnClickBack);
    rewards::Bind(this, GetMoneyBtn, &WithDrawView::GetMoney);
    // The pointer is copied here, so RulePage must be assigned before Init runs.
    engine::GameObject* rules = RulePage;
    if (RuleBtn) RuleBtn->onClick.AddListener([rules] { SetShown(rules, true); });
    if (CloseRuleBtn) CloseRuleBtn->onClick.AddListener([rules] { SetShown(rules, false); });
}

void WithDrawView::OnEnter(const UIArgs& args) {
    UIBase::OnEnter(args);
    _player = rewards::Player();
    _lang = LocalizationManager::Instance();
    SetShown(RulePage, false);
    // Old buttons go first: InitView only appends, and AddToggle places new ones after those still
    // in the list.
    ClearView();
    InitView();
    RefreshTexts();
    if (auto* sdk = SDKManager::Instance()) sdk->PlayBannerAd();
}

void WithDrawView::Update() {
    _timer.Update(engine::Time::deltaTime);
    RefreshTexts();
}

// Reads the record afresh on each call from Update, so a booked payout shows in the balances
// without a rebuild.
void WithDrawView::RefreshTexts() {
    PlayerData* player = rewards::Player();
    if (!player) return;
    if (Money) Money->text = CashText(player->Money);
    if (CurrentMoney)
        CurrentMoney->text = rewards::TextFormat(
            "money_rule1", {Utils::Rmb(static_cast<float>(player->Money) / 10000.f)});
    if (Yuanbao) Yuanbao->text = std::to_string(player->Yuanbao);
    if (CurrentYuanbao)
        CurrentYuanbao->text = rewards::TextFormat(
            "money_rule1", {Utils::Rmb(static_cast<float>(player->Yuanbao) / 10000.f)});
    ShowGetMoneyUsable(*player);
}

void WithDrawView::ShowGetMoneyUsable(const PlayerData& player) {
    // The same rules as the withdrawal itself, asked without showing or changing
    // anything. The once-a-day gate is left out: a press on a shut gate arms it.
    int id = GetCurSelect();
    // The rules are asked about the next withdrawal: with 1 already made the ordinal is 2, as in
    // OnGetMoney.
    int ordinal = player.WithDrawData.GetCount(id) + 1;
    // The test for id 0 comes first so that no rule is asked about a tier that is not selected.
    bool usable = id != 0 && player.TotalWithDrawCount < Config::Get<int>("DailyWithDrawCount", 2) &&
                  (IsCashTier(id) ? player.WithDrawData.CashRefusal(id, ordinal).empty()
                                  : player.WithDrawData.YuanbaoRefusal(id, ordinal).empty());
    ButtonState::SetUsable(GetMoneyBtn, usable);
}

// Empties the list along with the objects, so no destroyed toggle is reached through it and
// GetCurSelect returns 0 until a new selection is made.
void WithDrawView::ClearView() {
    for (WithDrawToggle* toggle : _withDrawToggles) {
        toggle->gameObject()->SetActive(false);
        engine::GameObject::Destroy(toggle->gameObject());
    }
    _withDrawToggles.clear();
}

WithDrawToggle* WithDrawView::AddToggle(const WithDrawConfig& row) {
    bool cash = IsCashTier(row.id);
    engine::GameObject* parent = cash ? RedContent : AdCoinContent;
    if (!parent || !WithDrawGameObject.build) return nullptr;
    int place = 0;
    // Cash and ingot buttons are counted apart, since each kind fills its own parent from place 0.
    for (WithDrawToggle* t : _withDrawToggles) place += IsCashTier(t->GetId()) == cash;
    engine::GameObject* obj = engine::World::Instantiate(WithDrawGameObject, parent);
    obj->SetName("WithDrawToggle" + std::to_string(row.id));
    // Rows of kColumns from the list's top-left place.
    float x = (static_cast<float>(place % kColumns) - (kColumns - 1) / 2.f) * kSpacing.x;
    // Place 7 is column 2 of row 1, so x is 0, the middle of five columns, and y is -88.
    float y = -static_cast<float>(place / kColumns) * kSpacing.y;
    obj->transform().localPosition = {x, y, 0.f};
    auto* toggle = obj->GetComponent<WithDrawToggle>();
    if (!toggle) {
        engine::GameObject::Destroy(obj);
        return nullptr;
    }
    // Listed before BindData, which may select this toggle through Switch; Switch lights only
    // toggles in the list.
    _withDrawToggles.push_back(toggle);
    toggle->BindData(row, this);
    obj->SetActive(true);
    return toggle;
}

void WithDrawView::InitView() {
    auto table = TableManager::GetTable<WithDrawTbl>();
    PlayerData* player = rewards::Player();
    if (!table || !player) return;
    for (const WithDrawConfig& row : table->list) {
        if (row.id > kLastIngotTier || row.id < 1) {
            engine::Log::ErrorFormat("WithDraw tier {0} is outside the panel's lists", row.id);
            continue;
        }
        // n is 1 or 0, so only a maxCount of 1 can hide a tier here. A tier of 3 stays listed and
        // is greyed by BindData when used up; a maxCount of 0 or less passes whatever n is.
        int n = player->WithDrawData.GetLimitItem(row.id) ? 1 : 0;
        if (n < row.maxCount || row.maxCount <= 0) AddToggle(row);
    }
    if (!_withDrawToggles.empty()) {
        // Replaces the selection BindData may have made while the buttons were being added.
        Switch(_withDrawToggles.front()->GetId());
        // The ingot list is preselected when there is one.
        for (WithDrawToggle* toggle : _withDrawToggles)
            if (!IsCashTier(toggle->GetId())) {
                Switch(toggle->GetId());
                break;
            }
    }
    rewards::SavePlayer();
}

// Writes the tier's requirement into the cash or the ingot texts, then sets the toggles. An id
// without a row, or no player, leaves the selection as it was.
void WithDrawView::Switch(int id) {
    auto table = TableManager::GetTable<WithDrawTbl>();
    const WithDrawConfig* row = table ? table->GetDrawItemById(id) : nullptr;
    PlayerData* player = rewards::Player();
    if (!row || !player) return;
    if (IsCashTier(id)) {
        std::vector<int> stage = PlayerData::GetGameLevelStage(player->GameLevel);
        // Five levels to a stage: a pair of 3 and 2 gives 15 + 2 - 5 = 12. The stage vector must
        // hold at least two numbers.
        int level = stage[0] * 5 + stage[1] - 5;
        // The level asked of the next withdrawal of this tier.
        int count = player->WithDrawData.GetCount(id);
        // Indexed by withdrawals already made; past the end the last entry stays in force. With
        // three entries and count 5, index 2 is used.
        const std::vector<int>& songs = row->SongList();
        int need = songs.empty() ? 0
                                 : songs[std::min(static_cast<size_t>(count), songs.size() - 1)];
        // Everything the tier asks, each beside what the player has.
        if (RedLimitAdTxt)
            RedLimitAdTxt->text = rewards::TextFormat(
                "withdraw_need_cash", {CashText(Units(row->amount)), CashText(player->Money), need, level,
                                       row->GetCostAdCoin(count), player->AdCoin});
        // The once-a-day gate, told before the player presses.
        if (RedGateTxt) {
            std::string shut = player->WithDrawData.GateRefusal();
            RedGateTxt->text = shut.empty() ? std::string() : rewards::Text(shut);
        }
        if (RedLimitNum) RedLimitNum->text = std::to_string(level) + "/" + std::to_string(need);
        // A need of 0 shows a full bar and avoids dividing by zero.
        if (RedSlider)
            RedSlider->SetValueWithoutNotify(need > 0 ? static_cast<float>(level) / need : 1.f);
    } else {
        // Ingots use the same scale as cash, 10000 to the yuan, so the target compares directly
        // with the balance.
        int64_t target = Units(row->amount);
        if (YuanbaoLimitAdTxt)
            YuanbaoLimitAdTxt->text =
                rewards::TextFormat("withdraw_needYuanbao", {player->Yuanbao, target});
        if (YuanbaoLimitNUm)
            YuanbaoLimitNUm->text = std::to_string(player->Yuanbao) + "/" + std::to_string(target);
        if (YuanbaoSlider)
            YuanbaoSlider->SetValueWithoutNotify(
                target > 0 ? static_cast<float>(player->Yuanbao) / static_cast<float>(target)
                           : 1.f);
    }
    // Turns the others off as well, which lets GetCurSelect stop at the first toggle that is on.
    for (WithDrawToggle* toggle : _withDrawToggles) toggle->SetIsOn(toggle->GetId() == id);
}

// 0 means no selection; it cannot clash with a listed tier, since InitView takes ids from 1.
int WithDrawView::GetCurSelect() const {
    for (WithDrawToggle* toggle : _withDrawToggles)
        if (toggle->IsOn()) return toggle->GetId();
    return 0;
}

void WithDrawView::GetMoney() {
    OnGetMoney(GetCurSelect());
}

// Checks a press in order: WeChat state, selection, count, then the tier's rules. The video starts
// only when they all pass, and nothing is deducted here.
void WithDrawView::OnGetMoney(int id) {
    WeChatUtil* util = WeChatUtil::Instance();
    PlayerData* player = rewards::Player();
    if (!util || !player) return;
    if (!util->CheckWeChat() || util->HoldForUnsettled()) return;
    if (id == 0) {
        rewards::ShowTipByKey("choose_money");
        return;
    }
    if (player->TotalWithDrawCount >= Config::Get<int>("DailyWithDrawCount", 2)) {
        rewards::ShowTipByKey("withdraw_countFull");
        return;
    }
    auto table = TableManager::GetTable<WithDrawTbl>();
    const WithDrawConfig* row = table ? table->GetDrawItemById(id) : nullptr;
    if (!row) return;
    // The ordinal of the withdrawal asked for: one past those already made.
    int ordinal = player->WithDrawData.GetCount(id) + 1;
    // A cash withdrawal holds the daily gate open until the payout is accepted,
    // so a cancelled video or a failed payout does not use up the day.
    bool allowed = IsCashTier(id) ? player->WithDrawData.isCanWithDraw(id, ordinal, true)
                                  : player->WithDrawData.isCanYuanbaoWithDraw(id, ordinal);
    if (!allowed) return;
    auto* sdk = SDKManager::Instance();
    if (!sdk) return;
    engine::Ref<WithDrawView> self = ref<WithDrawView>();
    // Copied because row points into the table, whose rows may be replaced while the video plays.
    WithDrawConfig tier = *row;
    sdk->PlayVideoAd(AdType::WithDraw, [self, tier] {
        if (WithDrawView* view = self.get()) view->RequestPayout(tier);
    });
}

void WithDrawView::RequestPayout(const WithDrawConfig& row) {
    WeChatUtil* util = WeChatUtil::Instance();
    if (!util) return;
    // Every tier goes through the server; one of 1 yuan or more is accepted for review.
    int code = row.id * 100 + row.GetWithDrawTimes();
    // Decides only the tip shown after acceptance; the request itself is the same. A tier of
    // exactly 1 yuan gets the tip.
    bool review = row.amount >= 1.f;
    engine::Ref<WithDrawView> self = ref<WithDrawView>();
    util->WithDraw(
        code, "",
        [self, row, review] {
            // Booked before the view is looked up, so an accepted payout is deducted even when the
            // panel has been closed.
            BookWithdrawal(row);
            if (review) rewards::ShowTipByKey("withdraw_success1");
            if (WithDrawView* view = self.get()) {
                // Rebuilt because the booking changed the counts: a tier may now have to be greyed
                // or dropped.
                view->ClearView();
                view->InitView();
            }
        },
        nullptr);  // a refused or failed payout moves nothing
}

void WithDrawView::OnClickBack() {
    rewards::CloseUI();
}

}  // namespace game
