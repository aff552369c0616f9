/*
 * Runs two reward ladders on one pattern: a panel sorts its table rows by level and hands one to
 * each item, and the item draws its state and answers the claim tap. A claim opens a popup, and
 * the level joins a claim list through an action from RecordClaim, run by the popup or by the item
 * itself depending on the reward. LevelUpRewardItem compares PlayerLevel and keeps RewardRecords;
 * YxjlItem compares Level and keeps RewardRecords_hc. YxjlItem also redraws in Update, so it
 * follows changes made while its panel is open.
 */
#include "game/activities/level_up_reward/level_up_reward_view.h"

#include <algorithm>
#include <string>

#include "game/data/cash_text.h"
#include "game/foundation/atlas_manager.h"
#include "game/foundation/table_manager.h"
#include "game/platform/sdk_manager.h"
#include "game/rewards/reward_support.h"
#include "game/ui/button_state.h"
#include "game/rewards/reward_types.h"

namespace game {

namespace {

bool Contains(const std::vector<int>& list, int level) {
    return std::find(list.begin(), list.end(), level) != list.end();
}

void Show(engine::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}
void Show(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

// Rows of a table that pass keep, from the highest level down.
template <class Tbl, class Keep>
std::vector<typename Tbl::Record> RowsByLevelDown(Keep keep) {
    // Records are copied, so the rows handed out do not depend on the table afterwards; a missing
    // table gives an empty list.
    std::vector<typename Tbl::Record> rows;
    if (auto table = TableManager::GetTable<Tbl>())
        for (const auto& row : table->list)
            if (keep(row)) rows.push_back(row);
    // The panels pair rows[i] with Items[i], so the highest level lands in the first item, which
    // the layout puts at the top.
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.Level > b.Level; });
    return rows;
}

// The claim of a ladder row: the level joins its claim list once (a claim from
// another copy of a popup is not recorded twice), with its bonus experience.
rewards::Action RecordClaim(std::vector<int> LevelUpRewardData::*list, int level, int exp = 0) {
    // Holds the level and a pointer to the list member rather than the player, who is looked up
    // when the action runs, possibly long after the tap. With no player at that moment, nothing is
    // recorded.
    return [list, level, exp] {
        PlayerData* player = rewards::Player();
        if (!player) return;
        std::vector<int>& claimed = player->LevelUpRewardData.*list;
        if (!Contains(claimed, level)) claimed.push_back(level);
        if (exp > 0) player->AddExp(exp);
        rewards::SavePlayer();
    };
}

// The tip of a claim that cannot be made; false when the row can be claimed.
bool RefuseClaim(bool reached, bool claimed) {
    // The level is tested first, so a row that is out of reach gets this tip whatever its claim
    // state.
    if (!reached) {
        rewards::ShowTipByKey("levelupreward_cannotreward");
        return true;
    }
    if (claimed) {
        rewards::ShowTipByKey("levelupreward_rewarded");
        return true;
    }
    return false;
}

}  // namespace

// One unclaimed row at or below playerLevel is enough: at level 5 with claims {2, 3}, a rewarded
// row at 4 lights the point and a row at 6 does not. A missing table counts as nothing to claim.
bool HasLevelUpRewardRedPoint(const LevelUpRewardData& data, int playerLevel) {
    if (rewards::InAudit()) {
        if (auto table = TableManager::GetTable<LevelUpRewardTbl>())
            for (const auto& row : table->list)
                if (row.Level <= playerLevel && !Contains(data.RewardRecords, row.Level)) return true;
        return false;
    }
    if (auto table = TableManager::GetTable<LevelUpTbl>())
        for (const auto& row : table->list)
            if (row.LevelUpRewardType > 0 && row.Level <= playerLevel &&
                !Contains(data.RewardRecords, row.Level))
                return true;
    return false;
}

// ---------------------------------------------------------------- player-level rows

void LevelUpRewardItem::Init(const LevelUpConfig& config, std::function<void()> rewardFinish) {
    _config = config;
    _rewardFinish = std::move(rewardFinish);
    _player = rewards::Player();
    _data = _player ? &_player->LevelUpRewardData : nullptr;
    // Init runs again each time the panel is entered; the flag keeps the button to a single
    // binding.
    if (!_bound) {
        _bound = true;
        rewards::Bind(this, RewardBtn, &LevelUpRewardItem::OnClickGetAward);
    }
    BindValue();
}

bool LevelUpRewardItem::Claimed() const {
    return _data && Contains(_data->RewardRecords, _config.Level);
}

void LevelUpRewardItem::BindValue() {
    if (!_player) return;
    if (Desc) Desc->text = rewards::TextFormat("levelupreward_desc", {_config.Level});
    if (RewardExpCount)
        RewardExpCount->text = rewards::TextFormat("levelupreward_exp", {_config.LevelUpAddExp});
    if (RewardCount) RewardCount->text = std::to_string(_config.LevelUpRewardCount);
    bool claimed = Claimed();
    Show(Finished, claimed);
    Show(RewardBtn, !claimed);
    if (!claimed) {
        bool audit = rewards::InAudit();
        // Index 0 is the audit-mode picture; otherwise the reward type is the index, so type 4
        // shows Types[4] and hides the others.
        int shown = audit ? 0 : _config.LevelUpRewardType;
        for (size_t i = 0; i < Types.size(); ++i) Show(Types[i], static_cast<int>(i) == shown);
        bool withdraw = _config.LevelUpRewardType == static_cast<int>(ELevelUpRewardType::WithDraw);
        if (RewardCount && (audit || !withdraw)) {
            // The shifted place is worked out once and reused, since BindValue runs again after a
            // tap: a label at x = 90 goes to 70 and stays there, where shifting on each call would
            // take it on to 50.
            if (!_moved) {
                _newP = RewardCount->transform().localPosition - glm::vec3(20.f, 0.f, 0.f);
                _moved = true;
            }
            RewardCount->transform().localPosition = _newP;
        }
    }
    // Below the row's level a tap only says why.
    ButtonState::SetUsable(RewardBtn, _player->PlayerLevel >= _config.Level && !claimed);
}

void LevelUpRewardItem::OnClickGetAward() {
    if (!_player || !_data || RefuseClaim(_player->PlayerLevel >= _config.Level, Claimed())) return;
    bool pays = _config.LevelUpRewardType == static_cast<int>(ELevelUpRewardType::Money) ||
                (_config.LevelUpRewardType == static_cast<int>(ELevelUpRewardType::WithDraw) &&
                 rewards::InAudit());
    if (pays) {
        // The claim is not recorded here: the popup is given the action, and the level and its
        // experience are added when that action runs.
        rewards::Action record =
            RecordClaim(&LevelUpRewardData::RewardRecords, _config.Level, _config.LevelUpAddExp);
        rewards::ShowUI("ui_getmoney", {_config.LevelUpRewardCount, EGetMoneyType::LevelUp,
                                        rewards::Action{}, record, record});
    }
    BindValue();
    if (_rewardFinish) _rewardFinish();
}

// ---------------------------------------------------------------- player-level panel

void LevelUpRewardView::Init() {
    rewards::Bind(this, CloseBtn, &LevelUpRewardView::ClickClose);
}

void LevelUpRewardView::OnEnter(const UIArgs& args) {
    UIBase::OnEnter(args);
    _player = rewards::Player();
    auto rows = RowsByLevelDown<LevelUpTbl>([](const LevelUpConfig& r) { return r.LevelUpRewardType >= 1; });
    // The items hold on to the callback, so it carries a Ref and not a bare pointer; once the view
    // is gone, the test on get() turns the call into nothing.
    engine::Ref<LevelUpRewardView> self = ref<LevelUpRewardView>();
    // Stops at the shorter of the two lists. The layout made its items by counting with the same
    // filter, so both lengths agree as long as the table does not change.
    for (size_t i = 0; i < Items.size() && i < rows.size(); ++i)
        if (Items[i])
            Items[i]->Init(rows[i], [self] {
                if (LevelUpRewardView* view = self.get()) view->RewardFinish();
            });
    BindValue();
    if (Scroll) Scroll->SetVerticalNormalizedPosition(0.f);
    if (auto* sdk = SDKManager::Instance()) sdk->PlayBannerAd();
}

void LevelUpRewardView::BindValue() {
    if (!_player) return;
    std::string level = std::to_string(_player->PlayerLevel);
    if (Level1) Level1->text = level;
    if (Level2) Level2->text = level;
    if (Exp) Exp->SetValueWithoutNotify(_player->GetExpRatio());
}

void LevelUpRewardView::ClickClose() {
    rewards::CloseUI();
}

// ---------------------------------------------------------------- merge-level rows

void YxjlItem::Init(const LevelUpRewardConfig& config, std::function<void()> rewardFinish) {
    _config = config;
    _rewardFinish = std::move(rewardFinish);
    _player = rewards::Player();
    _data = _player ? &_player->LevelUpRewardData : nullptr;
    if (!_bound) {
        _bound = true;
        rewards::Bind(this, RewardBtn, &YxjlItem::OnClickGetAward);
        rewards::Bind(this, UnLock, &YxjlItem::UnlockClick);
    }
    BindValue();
}

bool YxjlItem::Claimed() const {
    return _data && Contains(_data->RewardRecords_hc, _config.Level);
}

void YxjlItem::BindValue() {
    if (!_player) return;
    if (HeroIcon) {
        auto* atlas = AtlasManager::Instance();
        SetSprite(HeroIcon, atlas ? atlas->GetRoleSprite(_config.Icon) : nullptr);
    }
    if (Claimed()) {
        ShowState(false, true, false);
        return;
    }
    // The button is turned on here even when the level is too low; Update then puts the locked
    // button in its place.
    Show(Finished, false);
    Show(RewardBtn, true);
    if (RewardBtn && _config.Level <= _player->Level)
        AtlasManager::SetGameObjectInChildGray(RewardBtn->gameObject(), false);
    switch (static_cast<ELevelUpRewardType>(_config.RewardType)) {
        case ELevelUpRewardType::Money: rewards::SetUISprite(RewardIcon, "ui_icon_hb", false); break;
        case ELevelUpRewardType::WithDraw: Show(RewardIcon, false); break;
        case ELevelUpRewardType::Energy: rewards::SetUISprite(RewardIcon, "ui_icon_zhd_1", false); break;
        case ELevelUpRewardType::AuditMoney: rewards::SetUISprite(RewardIcon, "ui_icon_jb", false); break;
        case ELevelUpRewardType::Box: rewards::SetUISprite(RewardIcon, "ui_icon_libao", false); break;
        default: break;
    }
}

// Polls the player, which is how a claim recorded later by a popup turns the button into the stamp
// without another call to BindValue.
void YxjlItem::Update() {
    if (!_player) return;
    // A cash reward reads as yuan; the others as a count.
    if (RewardCount)
        RewardCount->text =
            static_cast<ELevelUpRewardType>(_config.RewardType) == ELevelUpRewardType::Money
                ? CashText(_config.LevelUpRewardCount)
                : "x" + rewards::TextFormat("levelupreward_rewardtype1", {_config.LevelUpRewardCount});
    // Level first, then claim: a row above the player's merge level shows as locked whatever the
    // claim list says.
    if (_player->Level < _config.Level) {
        ShowState(true, false, false);
    } else if (Claimed()) {
        ShowState(false, true, false);
    } else {
        ShowState(false, false, true);  // a row unlocked while the panel shows
        if (RewardBtn) AtlasManager::SetGameObjectInChildGray(RewardBtn->gameObject(), false);
    }
}

void YxjlItem::ShowState(bool locked, bool claimed, bool claimable) {
    Show(UnLock, locked);
    Show(Finished, claimed);
    Show(RewardBtn, claimable);
}

void YxjlItem::OnClickGetAward() {
    if (!_player || !_data || RefuseClaim(_player->Level >= _config.Level, Claimed())) return;
    int count = _config.LevelUpRewardCount;
    rewards::Action record = RecordClaim(&LevelUpRewardData::RewardRecords_hc, _config.Level);
    switch (static_cast<ELevelUpRewardType>(_config.RewardType)) {
        case ELevelUpRewardType::Money:
            rewards::ShowUI("ui_getmoney",
                            {count, EGetMoneyType::LevelUp, rewards::Action{}, record, record});
            break;
        case ELevelUpRewardType::Energy: {
            // The item popup grants nothing by itself: the energy is added with the claim,
            // so closing the popup cannot lose a reward that is already recorded.
            rewards::Action grant = [record, count] {
                // The energy goes in before record(), whose save then covers both the energy and
                // the claim.
                if (PlayerData* player = rewards::Player()) player->AddEnergy(count, EResourceSource::LevelUpReward);
                record();
            };
            rewards::ShowUI("ui_getitem", {EGetItemType::Energy, count, false, rewards::Action{}});
            grant();
            break;
        }
        case ELevelUpRewardType::AuditMoney:
            // The close action is empty and the claim sits in the last argument, so closing the
            // popup leaves the row claimable, while its claim button pays first and records after.
            rewards::ShowUI("ui_getAuditMoney",
                            {count, EGetMoneyType::Sell, rewards::Action{}, record});
            break;
        case ELevelUpRewardType::Box:
            // GetBoxView adds the boxes on either of its buttons, so the claim is recorded at once
            // and needs no callback.
            rewards::ShowUI("ui_getBox", {true, count});
            record();
            break;
        default: break;
    }
    BindValue();
    if (_rewardFinish) _rewardFinish();
}

void YxjlItem::UnlockClick() {
    rewards::CloseUI();
}

// ---------------------------------------------------------------- merge-level panel

void YxjlView::Init() {
    rewards::Bind(this, CloseBtn, &YxjlView::ClickClose);
}

void YxjlView::OnEnter(const UIArgs& args) {
    UIBase::OnEnter(args);
    _player = rewards::Player();
    // Has to match the filter in BuildYxjlView, which made one item for each record with a level
    // above 0.
    auto rows = RowsByLevelDown<LevelUpRewardTbl>([](const LevelUpRewardConfig& r) { return r.Level > 0; });
    engine::Ref<YxjlView> self = ref<YxjlView>();
    for (size_t i = 0; i < Items.size() && i < rows.size(); ++i)
        if (Items[i])
            Items[i]->Init(rows[i], [self] {
                if (YxjlView* view = self.get()) view->RewardFinish();
            });
    BindValue();
    if (Scroll) Scroll->SetVerticalNormalizedPosition(0.f);
}

// Maps the merge level to the bar in pieces of differing slope: level 10 gives 10 / 100 = 0.1,
// level 15 gives 15 / 50 = 0.3 and level 40 gives 40 / 57.1, about 0.7. Above 40 the levels past
// 40 are added to a base of 0.7, so level 42 gives 0.05 / 0.3 + 0.7, about 0.87.
float YxjlView::BarValue(int level) {
    float l = static_cast<float>(level);
    if (level <= 10) return l / 100.f;
    if (level <= 20) return l / 50.f;
    if (level <= 40) return l / 57.1f;
    return (l - 40.f) / 40.f / 0.3f + 0.7f;
}

void YxjlView::BindValue() {
    if (_player && Exp) Exp->SetValueWithoutNotify(BarValue(_player->Level));
}

void YxjlView::ClickClose() {
    rewards::CloseUI();
}

}  // namespace game
