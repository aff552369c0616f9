#pragma once
// The handbook ("ui_handbook", opened from the hub's HandBookBtn): every hero
// level with portrait, name, attack and critical chance, greyed where the
// player has not reached it, and the highest level reached against the
// maximum. Outside audit mode it also shows the dividend of one hero.
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/data/player_data.h"
#include "game/foundation/tables/hero_tbl.h"
#include "game/ui/ui_base.h"

namespace game {

// One hero level's row.
class HandBookItem : public UIItemBase {
public:
    engine::Image* Head = nullptr;
    engine::Text* Name = nullptr;
    engine::Text* Attack = nullptr;
    engine::Text* Speed = nullptr;  // the critical chance
    engine::Text* Lv = nullptr;

    void BindValue(const HeroConfig& hero, const PlayerData& player);
};

class HandBookView : public UIBase {
public:
    static constexpr const char* PanelName = "ui_handbook";

    engine::Button* BonusBtn = nullptr;
    engine::Button* CloseBtn = nullptr;
    engine::Template MainHandbook;
    engine::GameObject* Grid = nullptr;  // the row parent in use
    engine::GameObject* halfGrid = nullptr;
    engine::GameObject* fullGrid = nullptr;
    engine::GameObject* CircleMonster = nullptr;
    engine::ScrollRect* ScrollRect = nullptr;  // the scroll view in use
    engine::ScrollRect* halfScroll = nullptr;
    engine::ScrollRect* fullScroll = nullptr;
    engine::Text* ProgressRate = nullptr;
    engine::Slider* Slider = nullptr;
    engine::Text* Desc = nullptr;
    engine::Text* EveryDayMoney = nullptr;
    engine::Text* Title = nullptr;
    engine::GameObject* circlImage = nullptr;
    engine::GameObject* EveryDayObj = nullptr;
    // Rows per line and the cell pitch in the grid, set by the layout.
    int Columns = 3;
    glm::vec2 Cell{200.f, 250.f};

    void Init() override;
    void OnEnter(const UIArgs& args) override;
    void ClickBonus();
    void ClickClose();

    // The progress text: percent with two decimals (ties to even), short number form.
    static std::string ProgressText(float ratio);

private:
    PlayerData* _player = nullptr;
};

}  // namespace game
