#pragma once
// The player's side currencies: "ui_pig" (PigView), the dividend tree fed with
// dividend coins through the tree table, showing yesterday's dividend per
// building of the pool; and "ui_savemoneybox" (savemoneyboxView), the ingots
// with their cash value and a way to the withdrawal panel.
#include <memory>
#include <string>

#include "engine/ui/widgets.h"
#include "game/data/player_data.h"
#include "game/foundation/tables/pig_level_tbl.h"
#include "game/ui/ui_base.h"

namespace game {

class PigView : public UIBase {
public:
    engine::Button* FeedBtn = nullptr;
    engine::Button* CloseBtn = nullptr;
    engine::Text* DescGetMoney = nullptr;
    engine::Text* Lv = nullptr;
    engine::Slider* Slider = nullptr;
    engine::Text* DescCost = nullptr;
    engine::Image* TreeImage = nullptr;

    void Init() override;
    void OnEnter(const UIArgs& args) override;
    void BindValue();
    // Adds coins to the tree's bar, levelling up through full bars (at most to the cap).
    void GetExp(int coins);
    void ClickFeedBtn();
    void ClickClose();

    const std::string& iconName() const { return _iconName; }

private:
    // The row of the current level, or nullptr without a table.
    const PigLevelConfig* CurrentRow() const;
    int Cap() const;

    PlayerData* _player = nullptr;
    std::shared_ptr<PigLevelTbl> _tbl;
    std::string _iconName;
};

class savemoneyboxView : public UIBase {
public:
    engine::Text* ybNum = nullptr;
    engine::Text* qianNum = nullptr;
    engine::Text* tipsText = nullptr;
    engine::Button* closeBtn = nullptr;
    engine::Button* goBtn = nullptr;
    // In a store-review build ingots are not withdrawn: the box exchanges them
    // for gold, one gold for this many ingot units.
    static constexpr int64_t AuditIngotsPerGold = 100;

    void Init() override;
    void OnEnter(const UIArgs& args) override;
    void BindEvent();
    void clickCloseBtnAction();
    void clickGoBtnAction();
    // The gold that the ingots held exchange for.
    static int GoldForIngots(int64_t ingots);

private:
    PlayerData* _player = nullptr;
};

}  // namespace game
