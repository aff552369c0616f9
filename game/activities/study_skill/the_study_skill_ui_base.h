#pragma once
// The skill-study panel ("ui_studyskill", opened through a configured panel
// key such as a task's go-to): skills whose level the player raises with
// money, each level costing the skill's price per level times its level.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/data/player_data.h"
#include "game/data/the_study_skill_data.h"
#include "game/foundation/tables/the_study_skill_tbl.h"
#include "game/ui/ui_base.h"

namespace game {

enum class TheStudySkillItemState { WaitStudy = 0, UnderStudy = 1, CanReward = 2, AlreadyReward = 3 };

// One skill's row.
class TheStudySkillItem : public UIItemBase {
public:
    engine::Text* StudyName = nullptr;
    engine::Text* LvText = nullptr;
    engine::Text* NeedNum = nullptr;
    engine::Text* Desc = nullptr;
    engine::Image* Icon = nullptr;
    engine::Image* MoneyIcon = nullptr;  // the currency on the price
    engine::Button* StudyBtn = nullptr;

    int ID = 0;
    std::shared_ptr<const TheStudySkillConfig> Config;

    void Awake() override;
    // Reads the row's skill from its object's name and shows it.
    // The balance changes with every study: each row keeps its button's look up to date.
    void Update() override { ShowStudyUsable(); }
    // Not above the price, the study cannot be bought now (a tap says why).
    void ShowStudyUsable();
    void BindValue();
    void UpdateSomeUI();
    // What skill id gives the battle at the player's level of it, as its row
    // shows it ("5%").
    static std::string EffectText(const PlayerData& player, int id);
    // Pays for the next level and raises the skill.
    void DoStudy();
    void GetReward();
    void DoReward() { UpdateSomeUI(); }
    bool IsCanRepeatStudy() const { return !Config || Config->WatchCount <= 0; }

    int Lv() const { return _lv; }
    // Price of the next level: price per level times the level, as shown.
    float Price() const;

private:
    // The skill's entry of StudyCountList, grown with level 1 where the table
    // has more skills than the list has entries.
    int& LevelEntry();

    PlayerData* _player = nullptr;
    int _lv = 1;
};

class TheStudySkillUIBase : public UIBase {
public:
    static constexpr const char* PanelName = "ui_studyskill";

    engine::Template technoItemGo;
    engine::GameObject* ContentTrans = nullptr;
    engine::Button* CloseBtn = nullptr;
    engine::ScrollRect* Scroll = nullptr;
    engine::Text* MoneyLabel = nullptr;  // the money the player holds
    float RowHeight = 130.f;             // row pitch inside ContentTrans, set by the layout

    void Init() override;
    void OnEnter(const UIArgs& args) override;
    void Update() override;
    void SetIndex();
    void CreateItems();

    const std::vector<TheStudySkillItem*>& Items() const { return _items; }

private:
    std::vector<TheStudySkillItem*> _items;
};

}  // namespace game
