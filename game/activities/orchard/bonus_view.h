#pragma once
// "ui_bonus", the orchard: a row of fruit trees and seven water bubbles. Every
// completed rewarded video drops water into the first empty bubble (through
// the SDK bridge's hook, once the panel exists); tapping a bubble pours it
// into the water store; each tree is watered at most once a day for its water
// cost and is ripe after its number of waterings. All orchard state is kept in
// the preference store.
#include <array>
#include <memory>
#include <string>

#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/sys/date_time.h"
#include "engine/ui/widgets.h"
#include "game/foundation/tables/guo_yuan_tbl.h"
#include "game/ui/ui_base.h"

namespace game {

// Today's date as the orchard writes it: "2021/3/5", no leading zeros.
std::string OrchardDate(engine::DateTime day);

class guoyuanTips : public engine::Component {
public:
    engine::Button* closebtn = nullptr;
    engine::Text* tips = nullptr;

    void Start() override;
};

class AddEnergy : public UIItemBase {
public:
    engine::Button* btn = nullptr;
    engine::Text* energyshow = nullptr;
    int energy = 0;
    engine::GameObject* showing = nullptr;
    engine::GameObject* flyenergy = nullptr;
    engine::GameObject* flyenergy2 = nullptr;
    engine::GameObject* flyenergy3 = nullptr;
    engine::GameObject* flyenergy4 = nullptr;

    void Start() override;
    void Update() override;
    void Add();

private:
    engine::Routine Fun();
    bool _bound = false;
};

class GuoyuanItem : public UIItemBase {
public:
    engine::Button* jsBtn = nullptr;
    engine::Button* txBtn = nullptr;
    engine::GameObject* wancheng = nullptr;
    engine::Text* desc = nullptr;
    engine::Slider* progress = nullptr;
    engine::Text* energyShow = nullptr;
    engine::Text* progressShow = nullptr;
    engine::GameObject* tipview = nullptr;
    engine::GameObject* tipview2 = nullptr;
    engine::GameObject* zhihui = nullptr;
    engine::Text* zhihuitext = nullptr;

    int tx = 0;
    int currentprogress = 0;
    bool hasTx = false;
    int hasJs = 0;
    int needcount = 1;
    int id = 0;
    int money = 0;
    int energy = 0;
    std::string lastJsTime;

    void Start() override;
    void Update() override;
    void JsOnClick();
    void TxOnClick();

private:
    bool _bound = false;
};

class BonusView : public UIBase {
public:
    engine::Button* CloseButton = nullptr;
    engine::Template ItemObj;  // builds one tree row carrying a GuoyuanItem
    engine::GameObject* ItemContent = nullptr;
    engine::Button* tipBtn = nullptr;
    engine::GameObject* tipview = nullptr;
    engine::Text* waterAmount = nullptr;
    std::array<AddEnergy*, 7> _energyList{};

    static inline BonusView* Instance = nullptr;
    static inline int _wateramount = 0;

    void Awake() override;
    void OnDestroy() override;
    void Init() override;
    void OnEnter(const UIArgs& args) override;
    void Update() override;
    void OnClickBack();
    void tipClick();

    // The first bubble holding no water, or -1 when all seven are full.
    int CanPut() const;
    // Stores the water of every bubble under "energyitem0" to "energyitem6".
    void SaveBubbles() const;
    // After a completed video: water in the first empty bubble (none when all are full).
    void FillBubble();

    static constexpr float kRowHeight = 170.f;
};

}  // namespace game
