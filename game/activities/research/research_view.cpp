/*
 * Sells research levels for gold. Opening the panel waits a moment, then SetIndex frees the list
 * and InitGrid makes the rows once, or refreshes those it already has. A row stores its level and
 * price in RefreshInfo; the button's look and the purchase both work from that stored price, so a
 * row has to be refreshed after its level changes. The gold is read from the player record, so a
 * purchase in one row shows on the other rows' buttons at their next update.
 */
#include "game/activities/research/research_view.h"

#include <string>

#include "engine/sys/format.h"
#include "game/activities/list_panel.h"
#include "game/activities/study_skill/the_study_skill_ui_base.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/table_manager.h"
#include "game/rewards/reward_support.h"
#include "game/ui/button_state.h"

namespace game {

// ---------------------------------------------------------------- ResearItem

void ResearItem::Awake() {
    UIItemBase::Awake();
    rewards::Bind(this, BuyBtn, &ResearItem::OnClickBuy);
}

void ResearItem::InitOther() {
    if (!_player) _player = rewards::Player();
    if (!_researshTbl) _researshTbl = TableManager::GetTable<ResearchTbl>();
    if (!_valueTbl) _valueTbl = TableManager::GetTable<ResearchValueTbl>();
    if (!Lang) Lang = LocalizationManager::Instance();
}

std::string ResearItem::ValueText(const PlayerData& player, int id) {
    return engine::NumberText(player.GetResearshInfoByID(id) * 100.0, "0.0");
}

void ResearItem::RefreshInfo() {
    // The record may have been replaced since the row was made (a reload).
    _player = rewards::Player();
    if (!_player) return;
    _level = _player->GetResearchLevel(ID);
    // The price belongs to the level being bought: at level 3 the row for level 4 is read.
    _consume = _researshTbl ? _researshTbl->GetConsumeByLVID(_level + 1, ID) : 0;
    std::string id = std::to_string(ID);
    rewards::SetUISprite(Icon, "ui_icon_yj_0" + id, false);
    if (Name) Name->text = rewards::Text("research_name_" + id);
    if (Level) Level->text = rewards::TextFormat("Lv_prefix", {_level});
    if (DesLabel)
        DesLabel->text = rewards::TextFormat("research_des_" + id, {ValueText(*_player, ID)});
    // At the top level there is nothing left to buy: the button says so
    // instead of a price of 0.
    bool top = _researshTbl && _level >= _researshTbl->MaxLevel();
    if (ConsumeLabel) ConsumeLabel->text = top ? rewards::Text("research_price_max") : std::to_string(_consume);
    ShowBuyUsable();
}

void ResearItem::ShowBuyUsable() {
    if (!_player || !_researshTbl) return;
    // Holding exactly the price is enough: 500 gold buys a level that costs 500.
    ButtonState::SetUsable(BuyBtn, _player->Gold >= _consume && _level < _researshTbl->MaxLevel());
}

void ResearItem::OnClickBuy() {
    _player = rewards::Player();
    if (!_player) return;
    // At the top level there is no next row: the price reads 0 and the level
    // test below refuses the purchase.
    if (_player->Gold < _consume) {
        rewards::ShowTipByKey("research_no_gold");
        return;
    }
    // Without the table the cap is 0, so even level 0 is refused and the price of 0 buys nothing.
    int max = _researshTbl ? _researshTbl->MaxLevel() : 0;
    if (_player->GetResearchLevel(ID) >= max) {
        rewards::ShowTipByKey("research_max_level");
        return;
    }
    // The gold goes first because adding the level saves: that one save then holds both the
    // payment and the level.
    _player->UseGold(_consume, EResourceSource::Research);
    _player->AddResearchLevel(ID);  // saves
    RefreshInfo();
}

// ---------------------------------------------------------------- ResearchView

void ResearchView::Init() {
    rewards::Bind(this, CloseBtn, &ResearchView::OnClickClose);
    rewards::Bind(this, SkillBtn, &ResearchView::OnClickSkills);
}

void ResearchView::OnClickSkills() { rewards::ShowUI(TheStudySkillUIBase::PanelName); }

void ResearchView::OnEnter(const UIArgs& args) {
    _popBack.Reset();
    // The list stays still until SetIndex turns scrolling on, which also undoes the switch-off
    // left by the last closing.
    if (Scroll) Scroll->SetEnabled(false);
    UIBase::OnEnter(args);
    engine::Ref<ResearchView> self = ref<ResearchView>();
    DelayRun(
        [self] {
            if (ResearchView* view = self.get()) view->SetIndex();
        },
        0.1f);
}

void ResearchView::SetIndex() {
    if (Scroll) Scroll->SetEnabled(true);
    InitGrid();
}

void ResearchView::InitGrid() {
    if (!_itemList.empty()) {
        for (ResearItem* item : _itemList) item->RefreshInfo();
        return;
    }
    _itemList = listpanel::MakeRows<ResearItem>(ResearItemPrefab, Grid, LineCount, "ResearItem",
                                                RowHeight);
    // Ids start at 1 to match ResearshType. The id and the tables must be in place before
    // RefreshInfo reads them.
    int id = 1;
    for (ResearItem* item : _itemList) {
        item->InitItem(id++);
        item->InitOther();
        item->RefreshInfo();
    }
}

void ResearchView::Update() {
    if (PlayerData* player = rewards::Player(); player && GoldLabel)
        GoldLabel->text = rewards::TextFormat("research_gold", {player->Gold});
}

void ResearchView::OnClickClose() { _popBack.Close(this, Scroll, Anima); }

}  // namespace game
