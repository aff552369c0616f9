#pragma once
// One cell of the merge grid: its state (kind, index, level, sub-type), what it
// shows for each kind, the tap on a red packet bag, the opening of a gift box
// and the merge effect that raises its hero's level.
#include <functional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/particle_effect.h"
#include "engine/core/object.h"
#include "engine/ui/widgets.h"
#include "game/data/package_data.h"

namespace game {

struct Sprite;

class PackageItem : public engine::Component {
public:
    static constexpr const char* MergeEffState = "fx_ui_heti1";
    // The merge effect raises the level this long after it starts.
    static constexpr float MergeEffSeconds = 0.3f;
    // A box turns into a hero after this much time without a panel showing.
    static constexpr float BoxOpenSeconds = 0.5f;

    // Cell state.
    ItemType CurrentType = ItemType::Cell;
    int Index = 0;
    int Level = 0;
    int SubType = 0;

    // Scene references.
    engine::Image* TopImage = nullptr;    // the bag, tappable while it is one
    engine::Image* LibaoImage = nullptr;  // the box
    engine::GameObject* LevelObj = nullptr;
    engine::Text* LevelLabel = nullptr;
    engine::Image* HeroImage = nullptr;  // the hero's picture inside LevelObj
    engine::GameObject* OutLine = nullptr;
    engine::Animator* MergeEff = nullptr;
    engine::Image* Image1 = nullptr;
    engine::Image* Image2 = nullptr;
    // Sparks thrown out when the merged hero appears; it then pops to its size.
    engine::ParticleEffect* MergeBurst = nullptr;
    static constexpr float MergePopScale = 1.35f;
    static constexpr float MergePopSeconds = 0.35f;
    std::string BagSp_1 = "ui_icon_hb";
    // The bag of a store-review build: diamonds, not a red packet.
    std::string AuditBagSp = "ui_icon_zsd";

    // Stores the state and shows the content of that kind.
    void Init(ItemType type, int level, int subType);
    // A hero: shown in the cell and placed on the battle field.
    virtual void ShowItemTrans();
    // Nothing shown; the cell's hero leaves the battle field.
    virtual void HideItemTrans();
    void BindRedBagValue(int subType);
    void BindBoxValue(int subType);
    void ShowOutLine();
    void HideOutLine();
    // The role picture of the cell's level; nullptr when there is none.
    const Sprite* GetItemSprite() const;
    void InitIndex(int i) { Index = i; }
    void BindItemValue() { ShowItemTrans(); }
    void BindCellValue() { HideItemTrans(); }
    // The cell's hero again, same level and sub-type (a drag that goes nowhere).
    void SetItemNormal();
    // An empty cell.
    void SetItemCell();

    // The merge effect: after MergeEffSeconds the level rises by one, the
    // battle field's hero follows, onFinished runs and the grid is saved.
    void PlayEff(std::function<void()> onFinished);
    void LevelUp(std::function<void()> onFinished) { PlayEff(std::move(onFinished)); }
    // True while the merge effect has not raised the level yet.
    bool Merging() const;

    // Tap on the bag: the cash popup, which empties the cell when taken.
    void OnClickBag();
    bool CanClickBag() const { return _clickBag; }

    void Update() override;

protected:
    // Whether the cell stands for a battle-field slot (the guide's cells do not).
    virtual bool OnBattleField() const { return true; }

private:
    engine::Routine MergeRise(std::function<void()> onFinished);
    void SetTopImageTaps(bool on);

    bool _clickBag = false;
    float _onboxTime = 0;
    engine::RoutineId _mergeRoutine;
};

}  // namespace game
