#pragma once
// "ui_heroupgrade": pages through the roles of the upgrade table, shows four
// attributes that grow with the role's upgrade level and sells the next level
// for money. The levels live in the record's RoleUpgradeList; the heroes each
// role stands for fight with its attributes (game/data/upgrade_effects.h).
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/widgets.h"
#include "game/data/player_data.h"
#include "game/foundation/tables/hero_upgrade_tbl.h"
#include "game/ui/ui_base.h"

namespace game {

// One attribute's line: label and value.
class HeroAttrItem : public UIItemBase {
public:
    engine::Text* Name = nullptr;
    engine::Text* Value = nullptr;

    void BindValue(const std::string& name, const std::string& value);
};

class UpgradeView : public UIBase {
public:
    engine::Button* CloseBtn = nullptr;
    engine::Text* Name = nullptr;
    engine::Image* RoleImage = nullptr;
    engine::Button* Left = nullptr;
    engine::Button* Right = nullptr;
    std::vector<HeroAttrItem*> Attrs;
    engine::Text* Diamond = nullptr;  // the price of the next level
    engine::Button* UpgradeBtn = nullptr;
    engine::Text* LevelText = nullptr;   // the role's upgrade level
    engine::Text* RoleHeroes = nullptr;  // the hero levels the role's upgrades act on
    engine::Image* MoneyIcon = nullptr;  // the currency of the price

    void Init() override;
    void OnEnter(const UIArgs& args) override;
    // The balance can change under the open panel (the battle goes on).
    void Update() override { ShowUpgradeUsable(); }
    void BindValue();
    void BindSpine();
    // Short of the price, the upgrade cannot be bought now (a tap says why).
    void ShowUpgradeUsable();
    void ClickTurn(int step);
    void ClickSkillUpBtn();
    void ClickClose();

    int RoleIndex() const { return _roleIndex; }

    // An attribute's text: the bonus it gives at that upgrade level, "+2.5%".
    static std::string AttrText(const HeroUpgradeConfig& role, size_t index, int level);
    // "作用于1、5、9…级英雄": the first hero levels a role row stands for.
    static std::string RoleHeroesText(int role);

private:
    int _roleIndex = 0;
    PlayerData* _player = nullptr;
    std::shared_ptr<HeroUpgradeTbl> _tbl;
    const HeroUpgradeConfig* _config = nullptr;
};

}  // namespace game
