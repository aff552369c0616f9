/*
 * Runs the orchard on top of the preference store: water goes from a bubble to the shared store
 * _wateramount and from there into a tree. FillBubble puts water in an empty bubble,
 * AddEnergy::Add moves it to the store, and GuoyuanItem::JsOnClick spends it and records the day.
 * The panel and the trees read their saved values again on each Update, so a change has to be
 * written to the preferences at once or the next frame undoes it. Awake must run before bubbles
 * can be filled, since it sets Instance and the SDK hook.
 */
#include "game/activities/orchard/bonus_view.h"
#include <sstream>

#include <string>

#include "engine/core/routine.h"
#include "engine/io/prefs.h"
#include "engine/sys/clock.h"
#include "engine/sys/log.h"
#include "engine/sys/random.h"
#include "game/foundation/game_time.h"
#include "game/foundation/table_manager.h"
#include "game/platform/sdk_hooks.h"
#include "game/rewards/reward_support.h"
#include "game/ui/button_state.h"

namespace game {

namespace {

void Show(engine::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}
void Show(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
void SetText(engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}

std::string Key(const char* prefix, int id) {
    return prefix + std::to_string(id);
}

}  // namespace

// WateredToday parses this format back. With another separator the stored stamps would no longer
// parse, and a tree watered today would count as dry.
std::string OrchardDate(engine::DateTime day) {
    return std::to_string(day.Year()) + "/" + std::to_string(day.Month()) + "/" +
           std::to_string(day.Day());
}

// Watered today, or on a day after it (a clock set wrongly ahead): the tree
// waits for the next real day either way.
bool WateredToday(const std::string& stamp) {
    // "2021/3/5" splits into 2021, '/', 3, '/', 5. An empty or malformed stamp fails the check
    // below and counts as not watered.
    int y = 0, m = 0, d = 0;
    char s1 = 0, s2 = 0;
    std::istringstream in(stamp);
    if (!(in >> y >> s1 >> m >> s2 >> d) || s1 != '/' || s2 != '/' || m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    return engine::DateTime::FromParts(y, m, d) >= GameTime::Now().Date();
}

// ---------------------------------------------------------------- help sheet

void guoyuanTips::Start() {
    if (tips) tips->text = rewards::Text("guoyuan_tips");
    if (closebtn) {
        // The listener holds a Ref and resolves it at the tap, so it does nothing once the sheet
        // is gone.
        engine::Ref<guoyuanTips> self = ref<guoyuanTips>();
        closebtn->onClick.AddListener([self] {
            if (guoyuanTips* sheet = self.get()) sheet->gameObject()->SetActive(false);
        });
    }
}

// ---------------------------------------------------------------- a bubble

void AddEnergy::Start() {
    // Keeps a repeated Start from binding the button twice, which would run Add twice for one tap.
    if (_bound) return;
    _bound = true;
    rewards::Bind(this, btn, &AddEnergy::Add);
}

void AddEnergy::Update() {
    // The bubble's look follows energy each frame, so code that fills or empties it need only set
    // the number.
    Show(showing, energy != 0);
    SetText(energyshow, std::to_string(energy));
}

void AddEnergy::Add() {
    BonusView::_wateramount += energy;
    // Saved at once because BonusView::Update reloads the store from this key. With 200 in the
    // store and 350 in the bubble, 550 is written.
    engine::PlayerPrefs::SetInt("Energy", BonusView::_wateramount);
    if (energy != 0) {
        for (engine::GameObject* fx : {flyenergy, flyenergy2, flyenergy3, flyenergy4})
            if (fx) {
                // Moves the drops to their parent's origin and hides them, so a replay starts from
                // the same state.
                fx->transform().localPosition = {0.f, 0.f, 0.f};
                fx->SetActive(false);
            }
        // The animation is skipped when the bubble is not visible in the scene; the water has been
        // added by then.
        if (gameObject()->activeInHierarchy()) StartRoutine(Fun());
    }
    // Emptied before SaveBubbles, otherwise the old amount would be stored and could be collected
    // again after a reload.
    energy = 0;
    if (BonusView::Instance) BonusView::Instance->SaveBubbles();
}

// Shows the four drops 0.07 seconds apart, at 0, 0.07, 0.14 and 0.21, then hides them together at
// about 0.61 seconds.
engine::Routine AddEnergy::Fun() {
    Show(flyenergy, true);
    co_await engine::WaitSeconds(0.07f);
    Show(flyenergy2, true);
    co_await engine::WaitSeconds(0.07f);
    Show(flyenergy3, true);
    co_await engine::WaitSeconds(0.07f);
    Show(flyenergy4, true);
    co_await engine::WaitSeconds(0.4f);
    for (engine::GameObject* fx : {flyenergy, flyenergy2, flyenergy3, flyenergy4}) Show(fx, false);
}

// ---------------------------------------------------------------- a tree

void GuoyuanItem::Start() {
    if (_bound) return;
    _bound = true;
    rewards::Bind(this, jsBtn, &GuoyuanItem::JsOnClick);
    rewards::Bind(this, txBtn, &GuoyuanItem::TxOnClick);
}

void GuoyuanItem::Update() {
    if (needcount < 1) needcount = 1;  // a table the check refuses; never divide by zero
    currentprogress = engine::PlayerPrefs::GetInt(Key("JSpro", id));
    SetText(energyShow, std::to_string(energy));
    SetText(zhihuitext, std::to_string(energy));
    SetText(desc, rewards::TextFormat("guoyuan_desc1", {money}));
    if (progress)
        progress->SetValueWithoutNotify(static_cast<float>(currentprogress) / static_cast<float>(needcount));
    SetText(progressShow, std::to_string(currentprogress * (100 / needcount)) + "%");

    tx = engine::PlayerPrefs::GetInt(Key("hasTX", id));
    hasJs = engine::PlayerPrefs::GetInt(Key("HasJs", id));
    lastJsTime = engine::PlayerPrefs::GetString(Key("LastJsTime", id));
    // The stored day decides, not the flag read above: HasJs stays 1 after a watering, so the date
    // is what frees the tree on a later day.
    hasJs = WateredToday(lastJsTime) ? 1 : 0;
    if (tx == 0 || tx == 1) hasTx = tx == 1;

    // Unripe trees show the watering button, covered by zhihui if already watered today. Ripe ones
    // show either the harvest button or the harvested tag, and the block below overrides the
    // defaults set here.
    bool ripe = currentprogress >= needcount;
    // Short of the drops for one watering, a tap only says how to get some.
    ButtonState::SetUsable(jsBtn, BonusView::_wateramount >= energy);
    Show(jsBtn, true);
    Show(txBtn, false);
    Show(wancheng, false);
    Show(zhihui, hasJs == 1 || ripe);
    if (ripe) {
        Show(jsBtn, false);
        Show(wancheng, hasTx);
        Show(txBtn, !hasTx);
        Show(zhihui, false);
    }
}

void GuoyuanItem::JsOnClick() {
    // The cover stays up for the rest of the day; a tap through it waters nothing.
    if (hasJs == 1 || currentprogress >= needcount) return;
    // Having exactly the cost is enough: with a cost of 300, a store of 300 drops to 0 and 299 is
    // refused.
    if (BonusView::_wateramount < energy) {
        rewards::ShowTipByKey("guoyuan_tipsText1");
        return;
    }
    currentprogress += 1;
    if (currentprogress >= needcount) {
        Show(jsBtn, false);
        Show(wancheng, false);
        Show(txBtn, true);
    }
    // Gives feedback within the same tap; the next Update works out the visible parts again from
    // the values saved below.
    Show(zhihui, true);
    Show(jsBtn, false);
    BonusView::_wateramount -= energy;
    engine::PlayerPrefs::SetInt("Energy", BonusView::_wateramount);
    engine::PlayerPrefs::SetInt(Key("JSpro", id), currentprogress);
    engine::PlayerPrefs::SetInt(Key("HasJs", id), 1);
    // This stamp is what blocks a second watering, so it must use the same clock that WateredToday
    // compares with.
    engine::PlayerPrefs::SetString(Key("LastJsTime", id), OrchardDate(GameTime::Now()));
    hasJs = 1;
}

void GuoyuanItem::TxOnClick() {
    if (currentprogress < needcount || hasTx) return;
    hasTx = true;
    Show(txBtn, false);
    Show(wancheng, true);
    rewards::ShowTipByKey("guoyuan_tipsText2");
    // Update reads this flag back into hasTx, which keeps the harvest button away after the panel
    // is rebuilt.
    engine::PlayerPrefs::SetInt(Key("hasTX", id), 1);
}

// ---------------------------------------------------------------- the panel

void BonusView::Awake() {
    UIBase::Awake();
    Instance = this;
    // The hook looks up Instance when called instead of capturing this panel.
    SdkHooks::fillOrchardBubble = [] {
        if (BonusView::Instance) BonusView::Instance->FillBubble();
    };
    if (auto table = TableManager::GetTable<GuoYuanTbl>(); table && ItemObj.build && ItemContent) {
        float i = 0;
        for (const GuoYuanConfig& row : table->list) {
            engine::GameObject* obj = engine::World::Instantiate(ItemObj, ItemContent);
            obj->SetName("GuoyuanItem" + std::to_string(row.id));
            // Rows are placed by their centres: with a height of 170 the first is at -85 and the
            // second at -255.
            obj->transform().localPosition = {0.f, -(i + 0.5f) * kRowHeight, 0.f};
            obj->SetActive(true);
            if (auto* item = obj->GetComponent<GuoyuanItem>()) {
                // The id is part of the tree's preference keys, so renumbering a table row
                // separates it from its saved progress.
                item->id = row.id;
                item->energy = row.energy;
                item->money = row.money;
                item->needcount = row.needcount;
            }
            i += 1;
        }
        ItemContent->transform().size.y = i * kRowHeight;
    }
    for (size_t i = 0; i < _energyList.size(); ++i)
        if (_energyList[i])
            _energyList[i]->energy = engine::PlayerPrefs::GetInt("energyitem" + std::to_string(i));
}

void BonusView::OnDestroy() {
    // If a newer panel has already registered itself, destroying the old one must leave that
    // registration alone.
    if (Instance == this) {
        Instance = nullptr;
        SdkHooks::fillOrchardBubble = nullptr;
    }
}

void BonusView::Init() {
    rewards::Bind(this, CloseButton, &BonusView::OnClickBack);
    rewards::Bind(this, tipBtn, &BonusView::tipClick);
}

void BonusView::OnEnter(const UIArgs&) {
    UIBase::OnEnter({});
    _wateramount = engine::PlayerPrefs::GetInt("Energy");
    SetText(waterAmount, std::to_string(_wateramount));
}

void BonusView::Update() {
    _wateramount = engine::PlayerPrefs::GetInt("Energy");
    SetText(waterAmount, std::to_string(_wateramount));
}

void BonusView::OnClickBack() {
    rewards::CloseUI();
}

void BonusView::tipClick() {
    Show(tipview, true);
}

int BonusView::CanPut() const {
    for (size_t i = 0; i < _energyList.size(); ++i)
        if (_energyList[i] && _energyList[i]->energy == 0) return static_cast<int>(i);
    return -1;
}

void BonusView::SaveBubbles() const {
    for (size_t i = 0; i < _energyList.size(); ++i)
        engine::PlayerPrefs::SetInt("energyitem" + std::to_string(i),
                                    _energyList[i] ? _energyList[i]->energy : 0);
}

void BonusView::FillBubble() {
    int index = CanPut();
    if (index < 0) return;
    // The lower bound keeps the amount above 0, the value that marks a bubble as empty.
    int amount = engine::Random::Range(100, 1000);
    _energyList[static_cast<size_t>(index)]->energy = amount;
    SaveBubbles();
    engine::Log::Info("添加能量" + std::to_string(amount));
}

}  // namespace game
