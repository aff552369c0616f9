#pragma once
// "ui_zhanbu": fortune telling. The player pays (1 gold and a rewarded video,
// or in audit mode the "ZhanBuCostGold" amount of money), a highlight runs
// round a ring of slots for 2.2 to 3 seconds, and a sheet shows a good or bad
// omen with rewards drawn by weight from the fortune table, taken once, or
// twice over after another video. A fortune counts as a wheel spin.
#include <optional>
#include <vector>

#include "engine/anim/legacy_animation.h"
#include "engine/ui/widgets.h"
#include "game/data/player_data.h"
#include "game/foundation/tables/zhan_bu_tbl.h"
#include "game/ui/ui_base.h"

namespace game {

// One reward cell of the result sheet.
class ZhanbuItem : public UIItemBase {
public:
    engine::Image* Icon = nullptr;
    engine::Text* Label = nullptr;

    void Init(const ZhanBuConfig::Item& item);
};

class ZhanbuView : public UIBase {
public:
    enum class State { Stop = 0, Start = 1, End = 2 };
    static constexpr const char* PopBack = "popBack";
    static constexpr float PopBackSeconds = 0.5f;

    engine::Button* ZhanbuBtn = nullptr;
    engine::Button* CloseBtn = nullptr;
    engine::Text* Desc = nullptr;
    engine::Text* Left = nullptr;  // gold left (outside audit mode)
    engine::Text* Cost = nullptr;  // the price (audit mode)
    std::vector<engine::GameObject*> list;  // the ring of slots; each has a child "active"
    engine::GameObject* mask = nullptr;
    engine::LegacyAnimation* RootAnima = nullptr;
    engine::LegacyAnimation* GetAnima = nullptr;
    engine::GameObject* GetPanel = nullptr;
    engine::GameObject* Ji = nullptr;
    engine::GameObject* Xiong = nullptr;
    std::vector<ZhanbuItem*> RewardItems;
    engine::Button* ADGetBtn = nullptr;
    engine::Button* GetBtn = nullptr;
    engine::Button* CloseGetBtn = nullptr;

    void Init() override;
    void OnEnter(const UIArgs& args) override;
    void Update() override;

    void BindValue();
    void ClickZhanbuBtn();
    void UpdateStart(float dt);
    void UpdateEnd();
    void ShowGetView(bool daji);
    void ClickGetBtn();
    void ClickADBtn();
    void GetAward(int multiplier);
    void HideGetPanel();
    void ClickClose();

    State state() const { return _state; }
    const std::vector<ZhanBuConfig::Item>& Awards() const { return _awards; }
    // The slot the highlight is on (-1 when none).
    int HighlightedSlot() const;
    float AnimTime() const { return animTime; }

private:
    void StartFortune();
    void HideHighlights();

    std::vector<ZhanBuConfig::Item> _awards;
    PlayerData* _player = nullptr;
    std::optional<ZhanBuConfig> _randReward;  // a copy: a table refresh may replace the rows
    State _state = State::Stop;
    float selectCd = 0;
    float waitTime = 0;
    float startTime = 0;
    float animTime = 0;
    int index = 0;
    bool _taking = false;  // the sheet's rewards are being taken (one take per sheet)
    bool _startedByVideo = false;  // the fortune on the sheet was paid for with a video
};

}  // namespace game
