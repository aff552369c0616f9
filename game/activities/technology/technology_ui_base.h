#pragma once
// "ui_technology": timed studies. A study is started (some only after a
// rewarded video), runs to an absolute finish time that survives restarts, and
// is then collected: energy or boxes, or money behind a second video. Studies
// with a daily limit count their uses per day.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/activities/pop_back.h"
#include "game/data/technology_data.h"
#include "game/foundation/tables/technology_tbl.h"
#include "game/ui/ui_base.h"

namespace game {

enum class TechnologyItemState { WaitStudy = 0, UnderStudy = 1, CanReward = 2, AlreadyReward = 3 };

// One study's row.
class TechnologyItem : public UIItemBase {
public:
    // Reward kinds of the table's AwardType.
    static constexpr int AwardShow = 0, AwardMoneyShow = 1, AwardEnergy = 2, AwardBox = 3,
                         AwardVideoMoney = 4;

    engine::GameObject* StateGos[4] = {};  // one per state, in state order
    engine::Button* StudyBtn = nullptr;
    engine::Button* StudingBtn = nullptr;
    engine::Button* CanReward = nullptr;
    engine::GameObject* ADIcon = nullptr;
    engine::GameObject* stateGameObj = nullptr;
    engine::Image* Icon = nullptr;
    engine::Text* desc = nullptr;
    engine::Text* LeaveTime = nullptr;
    engine::Slider* Progress = nullptr;
    engine::Text* earningValue = nullptr;
    engine::Image* awardTypeIcon = nullptr;
    engine::Text* techtimes = nullptr;

    int ID = 0;
    std::shared_ptr<const TechnologyConfig> Config;
    float stateTimer = 0;
    float stateUpdateCd = 2.f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Reads the row's study from its object's name and shows it.
    void BindValue();
    // Shows the state stored in the study's entry.
    void SetState();
    TechnologyItemState ItemState() const { return _techItemState; }
    // Stores the state in the entry and saves; shows that state's object only.
    void SetItemState(TechnologyItemState state);
    void UpdateSomeUI();
    void UpdateTime();
    void StartStudy();
    void DoStudy();
    void ClickStuding();
    void GetReward();
    void SetCanReward();

private:
    TechonologyItemData* Entry() const;
    bool HasDailyLimit() const { return Config && Config->WatchCount > 0; }
    void RefreshTimes();
    void ScheduleTimer();
    void StopTimer();
    // The claim of a collected study's popup: pays, charges the study's time
    // and puts the study back to waiting. video: the study was started by a video.
    static void Grant(engine::Ref<TechnologyItem> row, int id, int awardType, int count, bool video,
                      int cost);

    TechnologyItemState _techItemState = TechnologyItemState::WaitStudy;
    engine::RoutineId _timer{};
};

class TechnologyUIBase : public UIBase {
public:
    engine::Template technoItemGo;
    engine::GameObject* ContentTrans = nullptr;
    engine::Button* CloseBtn = nullptr;
    engine::ScrollRect* Scroll = nullptr;
    engine::Animator* Anima = nullptr;
    float RowHeight = 170.f;  // row pitch inside ContentTrans, set by the layout

    void Init() override;
    void OnEnter(const UIArgs& args) override;
    void SetIndex();
    void CreateItems();
    void ClickClose();

    const std::vector<TechnologyItem*>& Items() const { return _items; }

private:
    std::vector<TechnologyItem*> _items;
    PopBack _popBack;
};

}  // namespace game
