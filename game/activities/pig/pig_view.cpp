/*
 * Drives two panels that work on the shared player data. In the tree, a feed spends FhCoin, GetExp
 * turns the amount into PigExp and levels using the level table, and BindValue redraws the panel.
 * The ingot box shows what the player's ingots are worth; its button either leads to the
 * withdrawal panel or, in audit mode, exchanges them for gold. Both OnEnter methods fetch the
 * player before the first redraw, which does nothing without one.
 */
#include "game/activities/pig/pig_view.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/activities/bonus/robot_task.h"
#include "game/foundation/atlas_manager.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/utils.h"
#include "game/platform/sdk_manager.h"
#include "game/rewards/reward_support.h"
#include "game/ui/button_state.h"
#include "game/ui/tips_view.h"

namespace game {

// ---------------------------------------------------------------- the dividend tree

void PigView::Init() {
    rewards::Bind(this, FeedBtn, &PigView::ClickFeedBtn);
    rewards::Bind(this, CloseBtn, &PigView::ClickClose);
}

void PigView::OnEnter(const UIArgs&) {
    UIBase::OnEnter({});
    _tbl = TableManager::GetTable<PigLevelTbl>();
    _player = rewards::Player();
    BindValue();
    if (auto* sdk = SDKManager::Instance()) sdk->PlayBannerAd();
}

// Row 0 belongs to level 1. The clamp keeps odd levels inside the table: with ten rows, level 0
// gives the first and level 12 the last. Returns nullptr without a table, a player or rows.
const PigLevelConfig* PigView::CurrentRow() const {
    if (!_tbl || !_player || _tbl->list.empty()) return nullptr;
    size_t index = static_cast<size_t>(std::clamp(_player->PigLevel - 1, 0,
                                                  static_cast<int>(_tbl->list.size()) - 1));
    return &_tbl->list[index];
}

// Feeding stops one level short of the table's last: if that is level 10, the cap is 9. Without
// rows the cap is 1.
int PigView::Cap() const {
    return _tbl && !_tbl->list.empty() ? _tbl->list.back().level - 1 : 1;
}

// Spends coins on the bar, level by level. If level 1 needs 100 and holds 80, then 50 coins use 20
// to reach level 2 and the remaining 30 go into its bar, provided that one needs more than 30. A
// call with 0 coins only settles a bar that is already full.
void PigView::GetExp(int coins) {
    if (!_player) return;
    for (;;) {
        // Read again on each round, because a level gained below changes the row and its need.
        const PigLevelConfig* row = CurrentRow();
        if (!row || row->needAdCoin <= 0) return;  // a table the check refuses; never loop on it
        int need = row->needAdCoin - _player->PigExp;
        // A full bar levels up; at the cap the bar stays full and the loop ends.
        while (need <= 0) {
            int before = _player->PigLevel;
            _player->PigLevel = std::min(_player->PigLevel + 1, Cap());
            _player->PigExp = 0;
            // Cannot be nullptr here: the table and player were checked above, and CurrentRow
            // clamps any level to an existing row.
            row = CurrentRow();
            need = row->needAdCoin - _player->PigExp;
            if (before == _player->PigLevel && need <= 0) return;
        }
        if (coins < 1) return;
        if (coins < need) {
            _player->PigExp += coins;
            return;
        }
        _player->PigLevel = std::min(_player->PigLevel + 1, Cap());
        _player->PigExp = 0;
        coins -= need;
    }
}

void PigView::BindValue() {
    if (!_player) return;
    // Settles a full bar first, so that the level, picture and bar below agree with each other.
    GetExp(0);
    float perBuilding = 0;
    if (auto* robots = RobotTask::Instance()) perBuilding = robots->Bonus().OneBuildingYesterdayIncome;
    if (DescGetMoney) DescGetMoney->text = rewards::TextFormat("pig_fenhong", {perBuilding});
    if (Lv) Lv->text = "lv." + std::to_string(_player->PigLevel);
    // Levels up to 2 use the first picture, 3 and 4 the second, and 5 upwards the third.
    _iconName = _player->PigLevel <= 2 ? "ui_bg_fh_1" : _player->PigLevel <= 4 ? "ui_bg_fh_2" : "ui_bg_fh_3";
    if (TreeImage) {
        auto* atlas = AtlasManager::Instance();
        SetSprite(TreeImage, atlas ? atlas->GetBgSprite(_iconName) : nullptr);
    }
    const PigLevelConfig* row = CurrentRow();
    // Checking needAdCoin keeps the division away from zero. With 30 of 200 the bar stands at
    // 0.15.
    if (Slider && row && row->needAdCoin > 0)
        Slider->SetValueWithoutNotify(static_cast<float>(_player->PigExp) /
                                      static_cast<float>(row->needAdCoin));
    if (DescCost)
        DescCost->text = rewards::TextFormat("pig_food", {_player->FhCoin, row ? row->costAdCoin : 0});
    // Without the coins for one feed, or on the last level, a tap only says why.
    bool last = _tbl && !_tbl->list.empty() && _player->PigLevel >= _tbl->list.back().level;
    ButtonState::SetUsable(FeedBtn, row && !last && _player->FhCoin >= row->costAdCoin);
}

void PigView::ClickFeedBtn() {
    const PigLevelConfig* row = CurrentRow();
    if (!_player || !row || !_tbl) return;
    // Reading back() needs a table with rows, which a non-null row from CurrentRow already
    // guarantees.
    if (_player->PigLevel >= _tbl->list.back().level) return;
    int cost = row->costAdCoin;
    if (_player->FhCoin < cost) {
        rewards::ShowTipByKey("adCion_NotEnough");
        return;
    }
    // At the cap, a feed that would fill the bar does not reach GetExp. Half the cost is taken,
    // rounded down, so 25 takes 12, and level and experience stay as they are.
    if (_player->PigLevel == Cap() && _player->PigExp + cost >= row->needAdCoin) {
        rewards::ShowTipByKey("pig_up3");
        _player->ChangeFhCoin(-(cost / 2));
        BindValue();
        return;
    }
    _player->ChangeFhCoin(-cost);
    // GetExp does not touch FhCoin, so the payment is made separately above, and BindValue then
    // shows both changes.
    GetExp(cost);
    BindValue();
}

void PigView::ClickClose() {
    rewards::CloseUI();
}

// ---------------------------------------------------------------- the ingot box

void savemoneyboxView::Init() {
    rewards::Bind(this, closeBtn, &savemoneyboxView::clickCloseBtnAction);
    rewards::Bind(this, goBtn, &savemoneyboxView::clickGoBtnAction);
}

void savemoneyboxView::OnEnter(const UIArgs& args) {
    UIBase::OnEnter(args);
    if (!rewards::InAudit())
        if (auto* sdk = SDKManager::Instance()) {
            // The ad callbacks can run after the panel has closed, so they hold a Ref and check
            // it.
            engine::Ref<savemoneyboxView> self = ref<savemoneyboxView>();
            sdk->PlayFeedAd(
                [self] {
                    if (savemoneyboxView* view = self.get()) {
                        // The two callbacks mirror each other: what this one disables or hides,
                        // the second must restore. They are registered outside audit mode only, so
                        // they don't compete with the SetUsable call in BindEvent.
                        AtlasManager::SetButtonEnable(view->goBtn, false);
                        if (view->closeBtn) view->closeBtn->gameObject()->SetActive(false);
                    }
                },
                [self] {
                    if (savemoneyboxView* view = self.get()) {
                        AtlasManager::SetButtonEnable(view->goBtn, true);
                        if (view->closeBtn) view->closeBtn->gameObject()->SetActive(true);
                    }
                });
        }
    _player = rewards::Player();
    BindEvent();
}

void savemoneyboxView::BindEvent() {
    if (!_player) return;
    if (ybNum) ybNum->text = std::to_string(_player->Yuanbao);
    bool audit = rewards::InAudit();
    if (tipsText) tipsText->text = rewards::Text(audit ? "savemoneybox_auditTips" : "savemoneybox_tipsText");
    // Outside audit mode ingots convert to money at 10000 to one, so 25000 ingots pass 2.5 to
    // Utils::Rmb.
    if (qianNum)
        qianNum->text = audit ? rewards::TextFormat("savemoneybox_auditGold", {GoldForIngots(_player->Yuanbao)})
                              : rewards::TextFormat("money_rule1",
                                                    {Utils::Rmb(static_cast<float>(_player->Yuanbao) / 10000.f)});
    // The store-review exchange needs ingots enough for one gold.
    if (audit) ButtonState::SetUsable(goBtn, GoldForIngots(_player->Yuanbao) > 0);
    if (goBtn)
        if (engine::GameObject* label = goBtn->transform().Find("Text"))
            if (auto* text = label->GetComponent<engine::Text>())
                text->text = rewards::Text(audit ? "savemoneybox_auditGo" : "savemoneybox_go");
}

int savemoneyboxView::GoldForIngots(int64_t ingots) {
    // Integer division counts whole gold only, and the upper limit is applied before the cast so
    // the result fits an int. Zero or negative ingots give 0.
    return ingots > 0 ? static_cast<int>(std::min<int64_t>(ingots / AuditIngotsPerGold, 1'000'000'000)) : 0;
}

void savemoneyboxView::clickCloseBtnAction() {
    rewards::CloseUI();
}

void savemoneyboxView::clickGoBtnAction() {
    if (!rewards::InAudit()) {
        // CloseUI names no panel, so it is called before the next one opens.
        rewards::CloseUI();
        rewards::ShowUI("ui_withdraw");
        return;
    }
    // Worked out again from the current ingots rather than taken from the label, which may be out
    // of date.
    int gold = _player ? GoldForIngots(_player->Yuanbao) : 0;
    if (gold <= 0) {
        rewards::ShowTipByKey("savemoneybox_auditNone");
        return;
    }
    // Only the ingots behind whole gold are spent; the remainder stays with the player.
    _player->UseYuanbao(gold * AuditIngotsPerGold, "exchange");
    _player->AddGold(gold, EResourceSource::IngotExchange);
    // Saved after both changes, so that this save holds the spent ingots together with the gold
    // they bought.
    rewards::SavePlayer();
    if (auto* tips = TipsView::Instance()) tips->Show(rewards::TextFormat("savemoneybox_auditDone", {gold}));
    BindEvent();
}

}  // namespace game
