#pragma once
// "ui_research": six research lines bought with gold, one level at a time, up
// to the cost table's rows. Each row shows the line's level, its effect and
// the gold price of the next level.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/activities/pop_back.h"
#include "game/data/player_data.h"
#include "game/foundation/tables/research_tbl.h"
#include "game/foundation/tables/research_value_tbl.h"
#include "game/ui/ui_base.h"

namespace game {

class LocalizationManager;

// The research lines; a line's id is its value.
enum class ResearshType { AtkUp = 1, CritProb = 2, CritDmg = 3, AtkSpeed = 4, MoveDown = 5, HPDown = 6 };

// One line's row.
class ResearItem : public UIItemBase {
public:
    engine::Button* BuyBtn = nullptr;
    engine::Image* Icon = nullptr;
    engine::Text* DesLabel = nullptr;
    engine::Text* ConsumeLabel = nullptr;
    engine::Text* Name = nullptr;
    engine::Text* Level = nullptr;

    int ID = 0;
    const LocalizationManager* Lang = nullptr;

    void Awake() override;
    // Gold changes with every line bought: each row keeps its button's look up to date.
    void Update() override { ShowBuyUsable(); }
    void InitItem(int id) { ID = id; }
    // Takes the player record, both tables and the string table where not yet taken.
    void InitOther();
    void RefreshInfo();
    // The line's bonus in percent as its row shows it ("5.0" for 0.05).
    static std::string ValueText(const PlayerData& player, int id);
    void OnClickBuy();
    // Short of the price, or at the top level, the line cannot be bought now (a tap says why).
    void ShowBuyUsable();

    int Consume() const { return _consume; }

private:
    PlayerData* _player = nullptr;
    int _consume = 0;  // gold price of the next level
    int _level = 0;
    std::shared_ptr<ResearchTbl> _researshTbl;
    std::shared_ptr<ResearchValueTbl> _valueTbl;
};

class ResearchView : public UIBase {
public:
    static constexpr int LineCount = 6;

    engine::Button* CloseBtn = nullptr;
    engine::GameObject* Grid = nullptr;
    engine::Template ResearItemPrefab;
    engine::Animator* Anima = nullptr;
    engine::ScrollRect* Scroll = nullptr;
    engine::Text* GoldLabel = nullptr;  // the gold the player holds
    // Opens the skill-study panel: its lasting way in, whatever the day's tasks.
    engine::Button* SkillBtn = nullptr;
    // Row pitch inside Grid, set by the layout.
    float RowHeight = 140.f;

    void Init() override;
    void OnEnter(const UIArgs& args) override;
    void SetIndex();
    void InitGrid();
    void OnClickClose();
    void OnClickSkills();
    void Update() override;

    const std::vector<ResearItem*>& Items() const { return _itemList; }

private:
    std::vector<ResearItem*> _itemList;
    PopBack _popBack;
};

}  // namespace game
