/*
 * Shows one role of the upgrade table at a time and sells its next level. _roleIndex selects the
 * role; BindValue turns it into _config and fills the texts, and BindSpine then shows the picture
 * of that _config, so it has to run second. Turning a page and buying both end in BindValue. The
 * frame update refreshes only whether the price can be paid.
 */
#include "game/gameplay/heroes/upgrade_view.h"

#include "engine/sys/format.h"
#include "game/data/cash_text.h"
#include "game/data/upgrade_effects.h"
#include "game/foundation/atlas_manager.h"
#include "game/foundation/table_manager.h"
#include "game/rewards/reward_support.h"
#include "game/ui/button_state.h"
#include "game/ui/hero_look.h"
#include "game/ui/tips_view.h"
#include "game/foundation/audio_manager.h"

namespace game {

void HeroAttrItem::BindValue(const std::string& name, const std::string& value) {
    if (Name) Name->text = name;
    if (Value) Value->text = value;
}

void UpgradeView::Init() {
    rewards::Bind(this, CloseBtn, &UpgradeView::ClickClose);
    rewards::Bind(this, UpgradeBtn, &UpgradeView::ClickSkillUpBtn);
    // The listeners hold a reference that they test on each tap, so a tap arriving after the view
    // is gone does nothing.
    engine::Ref<UpgradeView> self = ref<UpgradeView>();
    for (auto [button, step] : {std::pair{Left, -1}, std::pair{Right, 1}})
        if (button)
            // Copied by name: clang does not capture a structured binding.
            button->onClick.AddListener([self, turn = step] {
                if (UpgradeView* view = self.get()) view->ClickTurn(turn);
            });
}

void UpgradeView::OnEnter(const UIArgs& args) {
    UIBase::OnEnter(args);
    // Table and record are fetched anew at each opening and must be set before BindValue, which
    // returns at once without them. _roleIndex is kept, so a reopened view shows the role it was
    // left on.
    _tbl = TableManager::GetTable<HeroUpgradeTbl>();
    _player = rewards::Player();
    rewards::SetUISprite(MoneyIcon, rewards::InAudit() ? "ui_icon_zs" : "ui_icon_hb", false);
    BindValue();
    BindSpine();
}

std::string UpgradeView::AttrText(const HeroUpgradeConfig& role, size_t index, int level) {
    // Every attribute is a bonus its role's heroes fight with, so each reads
    // as the percentage the battle applies.
    return "+" + upgrade_effects::PercentText(upgrade_effects::RoleAttribute(role, static_cast<int>(index), level));
}

std::string UpgradeView::RoleHeroesText(int role) {
    std::string levels;
    // Asks for the first three hero levels only; the ellipsis added below shows that the list goes
    // on. A role without heroes gives an empty text.
    for (int level : upgrade_effects::HeroesOfRole(role, 3))
        levels += (levels.empty() ? "" : "、") + std::to_string(level);
    return levels.empty() ? "" : rewards::TextFormat("upgrade_roleHeroes", {levels + "…"});
}

void UpgradeView::BindValue() {
    if (!_tbl || _tbl->list.empty() || !_player) return;
    size_t rows = _tbl->list.size();
    // A record saved with fewer roles than the table has grows with zeros: 2 entries against 5
    // rows gain three. It is saved only when it grew, and a longer list is never cut.
    if (_player->RoleUpgradeList.size() < rows) {
        _player->RoleUpgradeList.resize(rows, 0);
        rewards::SavePlayer();
    }
    _roleIndex = std::clamp(_roleIndex, 0, static_cast<int>(rows) - 1);
    // Points into the table's list, which _tbl keeps alive.
    _config = &_tbl->list[static_cast<size_t>(_roleIndex)];
    int lv = _player->RoleUpgradeList[static_cast<size_t>(_roleIndex)];
    // A role is shown as the hero its picture is, by that hero's name (its own
    // name only where the hero table has no such picture).
    if (Name) {
        HeroLook hero = HeroLook::OfImage(_config->roleSpine);
        Name->text = hero.level > 0 ? hero.name : _config->roleName;
    }
    if (LevelText) LevelText->text = rewards::TextFormat("Lv_prefix", {lv});
    if (RoleHeroes) RoleHeroes->text = RoleHeroesText(_roleIndex);
    const std::vector<Attr>& attrs = _config->Attrs();
    for (size_t i = 0; i < Attrs.size() && i < attrs.size(); ++i)
        if (Attrs[i]) Attrs[i]->BindValue(attrs[i].type, AttrText(*_config, i, lv));
    if (Diamond) Diamond->text = CashText(_config->cost);
    ShowUpgradeUsable();
}

void UpgradeView::ShowUpgradeUsable() {
    // A balance equal to the price is enough, the same limit that ClickSkillUpBtn tests.
    if (_config && _player) ButtonState::SetUsable(UpgradeBtn, _player->Money >= _config->cost);
}

void UpgradeView::BindSpine() {
    if (!_config || !RoleImage) return;
    SetSprite(RoleImage, HeroLook::Portrait(_config->roleSpine), false);
    RoleImage->gameObject()->SetActive(true);
}

void UpgradeView::ClickTurn(int step) {
    if (!_tbl || _tbl->list.empty()) return;
    int rows = static_cast<int>(_tbl->list.size());
    // Adding rows before the second remainder wraps a negative step, since % keeps the sign in
    // C++. With 5 rows, -1 from index 0 gives -1, then 4; +1 from index 4 gives 0.
    _roleIndex = ((_roleIndex + step) % rows + rows) % rows;
    BindValue();
    BindSpine();
}

void UpgradeView::ClickSkillUpBtn() {
    _player = rewards::Player();
    if (!_config || !_player) return;
    if (_player->Money < _config->cost) {
        if (auto* tips = TipsView::Instance()) tips->Show(rewards::Text("UpgradeCostNoEnoughTips"));
        return;
    }
    BindValue();  // the list has an entry per role from here on
    // Level and payment both change before the one save, so the record is not saved here with only
    // one of them done.
    _player->RoleUpgradeList[static_cast<size_t>(_roleIndex)] += 1;
    _player->UseMoney(static_cast<int64_t>(_config->cost), static_cast<int>(EGetMoneyType::RoleUpgrade));
    rewards::SavePlayer();
    if (AudioManager* audio = AudioManager::Instance()) audio->LevelUp();
    // Shows the new level and attributes, and checks the button against the reduced balance.
    BindValue();
}

void UpgradeView::ClickClose() { rewards::CloseUI(); }

}  // namespace game
