/*
 * Runs the new player's guide as a chain of numbered steps. StartGuide changes the step at once
 * and starts a routine that later shows it through ApplyStep; the buy clicks lead through steps 1
 * and 2, the drag through step 3, and the withdrawal tap ends the guide. Because the step changes
 * before the picture does, each handler checks the step and not what is visible. A single routine
 * handle is shared by showing and leaving, so a new step cancels whatever was still waiting.
 */
#include "game/guide/guide_manager.h"

#include <algorithm>
#include <string>

#include "engine/sys/log.h"
#include "engine/ui/event_system.h"
#include "game/data/data_manager.h"
#include "game/foundation/localization_manager.h"
#include "game/gameplay/battle/battle_manager.h"
#include "game/gameplay/grid/grid_support.h"
#include "game/gameplay/grid/package_grid.h"
#include "game/gameplay/grid/package_item_container.h"
#include "game/platform/sdk_manager.h"
#include "game/rewards/reward_support.h"

namespace game {

namespace {

// Accepts null and acts only on a change, so Update can call it every frame.
void Show(engine::GameObject* obj, bool on) {
    if (obj && obj->activeSelf() != on) obj->SetActive(on);
}
void Show(engine::Component* c, bool on) {
    if (c) Show(c->gameObject(), on);
}
glm::vec3 Local(const engine::Component* c) {
    return c ? c->transform().localPosition : glm::vec3(0.f);
}

}  // namespace

void GuideItem::ShowItemTrans() {
    if (LevelObj) LevelObj->SetActive(true);
    if (LevelLabel) LevelLabel->text = std::to_string(Level);
    grid::SetHeroSprite(HeroImage, Level);
    if (Hero && Hero != HeroImage) grid::SetHeroSprite(Hero, Level);
    if (LibaoImage) LibaoImage->gameObject()->SetActive(false);
    if (TopImage) {
        TopImage->gameObject()->SetActive(false);
        TopImage->raycastTarget = false;
    }
}

void GuideManager::Awake() {
    if (!s_instance) s_instance = this;
}

// Only the registered instance clears the pointer; a second copy going away leaves the first in
// place.
void GuideManager::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

void GuideManager::Start() {
    auto* data = DataManager::Instance();
    _player = data ? &data->PlayerData() : nullptr;
    rewards::Bind(this, BuyButton, &GuideManager::OnClickBuy);
    rewards::Bind(this, DrawButton, &GuideManager::OnClickDrawGuide);
    _started = true;
    // Picks up at the step held in the record, after the buttons are bound.
    if (_player && _player->InGuide) StartGuide(_player->GuideStep);
}

void GuideManager::Update() {
    if (!_started) return;
    // _merging keeps the overlay up after StopGuide has cleared InGuide, until the merge has
    // played.
    Show(Guide, Running() || _merging);
}

// Dropping the waiting routine first keeps an older step from appearing over a newer one.
void GuideManager::StartGuide(int step, float after) {
    _guideStep = step;
    rewards::SavePlayer();
    if (auto* sdk = SDKManager::Instance()) sdk->Guide(step);
    if (_show) StopRoutine(_show);
    _show = StartRoutine(ShowGuide(after));
}

void GuideManager::StopGuide() {
    _guideStep = -1;
    // Cleared before saving, so the stored record already says that the guide is over.
    if (_player) _player->InGuide = false;
    rewards::SavePlayer();
    if (_show) StopRoutine(_show);
    _show = {};
    if (_merging) {
        _show = StartRoutine(LeaveAfterMerge());
        return;
    }
    Show(Guide, false);
}

engine::Routine GuideManager::LeaveAfterMerge() {
    co_await engine::WaitSeconds(MergeMotionSeconds);
    // Without this, Update would show the overlay again on the next frame.
    _merging = false;
    Show(Guide, false);
}

// A positive delay lets the merge play out before the next step appears; otherwise the step shows
// at the end of the current frame.
engine::Routine GuideManager::ShowGuide(float after) {
    if (after > 0)
        co_await engine::WaitSeconds(after);
    else
        co_await engine::EndOfFrame{};
    _merging = false;
    Show(Guide, true);
    Show(Dialog, true);
    ApplyStep();
}

void GuideManager::ApplyStep() {
    // The dialog at its offset from the step's target, kept inside the screen.
    auto place = [this](glm::vec3 at, glm::vec2 by) {
        if (!Dialog) return;
        float half = Dialog->transform().size.x / 2;
        // For the 460 wide dialog, half is 230 and x stays within -130 to 130. A withdrawal button
        // at (300, 470) gives 300 - 260 = 40 and y 340. The dialog may not be wider than 720,
        // since std::clamp needs its lower bound not to exceed the upper.
        float x = std::clamp(at.x + by.x, -360.f + half, 360.f - half);
        Dialog->transform().localPosition = {x, at.y + by.y, 0.f};
    };
    auto text = [this](const std::string& key) {
        if (!DialogText) return;
        auto* lang = LocalizationManager::Instance();
        // With no localization manager the key itself is shown.
        DialogText->text = lang ? lang->GetString(key) : key;
    };
    // Each step also hides what the step before it left on screen. The two cells are first shown
    // by OnClickBuy, as each hero is bought.
    switch (_guideStep) {
        case 1:
        case 2:
            Show(BuyButton, true);
            text("guide_" + std::to_string(_guideStep));
            place(Local(BuyButton), {124, 80});
            break;
        case 3:
            Show(BuyButton, false);
            Show(MergeItem1, true);
            Show(MergeItem2, true);
            text("guide_3");
            place(Local(MergeItem2), {76, 139});
            break;
        case 4:
            Show(BuyButton, false);
            Show(MergeItem1, false);
            Show(MergeItem2, false);
            Show(DrawButton, true);
            Show(DrawAni, true);
            text("guide_4");
            // Below the button and left of the button column, clear of both.
            place(Local(DrawButton), {-260, -130});
            // This is the one step whose bubble hangs below its target, so the picture is turned
            // half round.
            if (DialogBg) DialogBg->transform().localEulerAngles = {0.f, 0.f, 180.f};
            break;
        default: break;
    }
}

void GuideManager::OnClickBuy() {
    if (!Running()) return;
    // Step 1 fills the first cell and step 2 the second. A quick second tap counts as the second
    // purchase, because the step has already moved on; a third finds no cell and does nothing.
    GuideItem* cell = _guideStep == 1 ? MergeItem1 : _guideStep == 2 ? MergeItem2 : nullptr;
    if (!cell) return;
    cell->Init(ItemType::Item, 1, 0);
    Show(cell, true);
    StartGuide(_guideStep + 1);
}

void GuideManager::OnClickDrawGuide() {
    rewards::ShowUI("ui_withdraw");
    StopGuide();
}

void GuideManager::OnBeginDrag(engine::PointerEventData& e) {
    if (_guideStep != 3 || !MergeItem1 || !MergeItem1->gameObject()->activeInHierarchy()) return;
    // Tests where the finger went down, as it may have moved off the cell by the time the drag
    // begins.
    engine::GameObject* hit = engine::EventSystem::Raycast(e.pressPosition);
    if (!hit || !hit->CompareTag(_cellTag) || hit->name() != MergeItem1->gameObject()->name()) return;
    glm::vec3 pointer{e.pressPosition, 0.f};
    // Keeps the grip: the hero holds its distance from the finger and does not jump to centre on
    // it.
    _offset = MergeItem1->transform().position() - pointer;
    if (DragItem) {
        DragItem->SetActive(true);
        DragItem->transform().SetPosition(MergeItem1->transform().position());
        if (DragItem->transform().childCount() > 0)
            if (auto* image = DragItem->transform().GetChild(0)->GetComponent<engine::Image>())
                grid::SetHeroSprite(image, MergeItem1->Level);
    }
    // The cell becomes empty but keeps its level and subtype, from which a missed drop restores
    // the hero.
    MergeItem1->Init(ItemType::Cell, MergeItem1->Level, MergeItem1->SubType);
    _isDraging = true;
}

void GuideManager::OnDrag(engine::PointerEventData& e) {
    if (_guideStep != 3 || !_isDraging || !DragItem) return;
    DragItem->transform().SetPosition(glm::vec3(e.position, 0.f) + _offset);
}

void GuideManager::OnEndDrag(engine::PointerEventData& e) {
    Show(DragItem, false);
    if (_guideStep != 3 || !_isDraging) {
        _isDraging = false;
        return;
    }
    _isDraging = false;
    engine::GameObject* hit = e.pointerCurrentRaycast;
    // The drop may land on a part of the cell; the cell is the tagged ancestor.
    while (hit && !hit->CompareTag(_cellTag) && hit != gameObject()) hit = hit->parent();
    // Dropped anywhere but on the second cell: the hero returns to the first and the step stays 3.
    if (!hit || !MergeItem2 || hit->name() != MergeItem2->gameObject()->name()) {
        MergeItem1->Init(ItemType::Item, MergeItem1->Level, MergeItem1->SubType);
        return;
    }
    // The merge plays on the second cell (the heroes slide into one, the
    // level rises and pops); the drag step's speech leaves with the first cell.
    MergeItem2->LevelUp(nullptr);
    Show(MergeItem1, false);
    Show(Dialog, false);
    // Set before the branch below, because StopGuide reads it to decide whether to wait for the
    // merge.
    _merging = true;
    // In audit mode the guide ends with the merge, without the withdrawal step; otherwise step 4
    // follows once the merge has played.
    if (rewards::InAudit()) {
        StopGuide();
    } else {
        StartGuide(_guideStep + 1, MergeMotionSeconds);
    }
    PlaceMergedHero();
    if (_player) _player->Level += 1;
    // The save made by StartGuide or StopGuide came before the placed hero and the raised level,
    // so the record is written again.
    rewards::SavePlayer();
    if (auto* battle = BattleManager::Instance()) battle->GenerateBigHero(2, true);
}

void GuideManager::PlaceMergedHero() {
    // The guide's hero goes into cell 1 when it is free, else into the first
    // free cell: a bag or box that dropped meanwhile is never overwritten.
    PackageItemContainer* container = PackageItemContainer::Instance();
    if (!container) return;
    PackageItem* cell = container->GetItemByIndex(1);
    if (!cell || cell->CurrentType != ItemType::Cell) cell = container->GetEmptyItem();
    if (cell) {
        cell->Init(ItemType::Item, 2, 0);
    } else {
        engine::Log::Error("guide: no free cell for the merged hero");
    }
    container->RefreshPackageDic();
}

}  // namespace game
