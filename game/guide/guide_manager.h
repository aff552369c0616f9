#pragma once
// The new player's guide: an overlay above the main scene with its own buy
// button, two cells, a drag image and a speech dialog. The player buys a hero
// twice, drags one onto the other (the real grid then receives a level-2 hero
// in cell 1), and taps the withdrawal button. It runs while the record's
// InGuide is true, which only the run that made the record sees.
#include <glm/vec3.hpp>

#include "engine/core/routine.h"
#include "engine/ui/pointer.h"
#include "engine/ui/widgets.h"
#include "game/data/player_data.h"
#include "game/gameplay/grid/package_item.h"

namespace game {

class PackageGrid;

// A cell of the overlay: the same look as a grid cell, its hero only a picture
// (no battle-field slot, so the overlay never touches the battle).
class GuideItem : public PackageItem {
public:
    engine::Image* Hero = nullptr;

    void ShowItemTrans() override;

protected:
    bool OnBattleField() const override { return false; }
};

class GuideManager : public engine::Component,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    PackageGrid* Grid = nullptr;
    engine::GameObject* Guide = nullptr;  // the overlay, shown while the guide runs
    engine::Button* BuyButton = nullptr;
    engine::GameObject* Dialog = nullptr;
    GuideItem* MergeItem1 = nullptr;
    GuideItem* MergeItem2 = nullptr;
    engine::GameObject* DragItem = nullptr;
    engine::Text* DialogText = nullptr;
    engine::Image* DialogBg = nullptr;
    engine::Button* DrawButton = nullptr;
    engine::GameObject* DrawAni = nullptr;

    static GuideManager* Instance() { return s_instance; }

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

    // The merge on the guide's cells plays as a merge on the grid does before
    // the guide moves on.
    static constexpr float MergeMotionSeconds = PackageItem::MergeEffSeconds + PackageItem::MergePopSeconds;

    // The step is stored at once; it shows after seconds (at the end of the frame by default).
    void StartGuide(int step, float after = 0);
    void StopGuide();
    void OnClickBuy();
    void OnClickDrawGuide();
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    int Step() const { return _guideStep; }
    bool Running() const { return _player && _player->InGuide; }

private:
    engine::Routine ShowGuide(float after);
    // The overlay stays up until the merge has played, then leaves.
    engine::Routine LeaveAfterMerge();
    void ApplyStep();
    // The level-2 hero of the guide's merge onto the real grid.
    void PlaceMergedHero();

    static inline GuideManager* s_instance = nullptr;
    PlayerData* _player = nullptr;
    int _guideStep = -1;
    glm::vec3 _offset{0.f};
    const char* _cellTag = "cell";
    bool _isDraging = false;
    bool _started = false;
    bool _merging = false;  // the guide's merge is playing
    engine::RoutineId _show;
};

}  // namespace game
