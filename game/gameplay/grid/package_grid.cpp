/*
 * Turns taps, drags and elapsed time into changes of the merge grid. InitValues hands the cells to
 * the container and sets _started; until then the timers, buying and picking up heroes are
 * blocked. A drag remembers its hero in _originalItem, and OnEndDrag decides by the object under
 * the pointer whether to move, swap, merge, sell or put it back. After a change the container's
 * RefreshPackageDic stores the cells.
 */
#include "game/gameplay/grid/package_grid.h"

#include <algorithm>
#include <any>
#include <charconv>

#include "engine/core/time.h"
#include "engine/sys/log.h"
#include "engine/sys/random.h"
#include "engine/ui/event_system.h"
#include "game/data/data_hooks.h"
#include "game/foundation/audio_manager.h"
#include "game/foundation/config.h"
#include "game/foundation/utils.h"
#include "game/gameplay/battle/battle_manager.h"
#include "game/gameplay/grid/grid_support.h"
#include "game/gameplay/grid/reward_types.h"
#include "game/gameplay/hub/main_page.h"
#include "game/platform/sdk_manager.h"
#include "game/rewards/reward_support.h"
#include "game/ui/tips_view.h"

namespace game {

namespace {

// The roll comes first, so a lost one never reaches the SDK. The ad's result is ignored, and the
// buy or merge that asked for it goes on either way.
void PlayFullScreenAdWithChance(int percent) {
    if (!Utils::RandomResult(percent)) return;
    if (auto* sdk = SDKManager::Instance()) sdk->PlayFullScreenAd([](bool) {});
}

void SetShown(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

bool Shown(const engine::GameObject* o) {
    return o && o->activeSelf();
}

glm::vec2 WorldPos(const engine::Component* c) {
    return glm::vec2(c->transform().position());
}

}  // namespace

void PackageGrid::OnSingletonAwake() {
    if (BuyBtn) {
        _buyBtnRef = BuyBtn->ref<engine::Button>();
        BuyBtn->onClick.AddListener([this] { OnClickBuyBtn(); });
    }
}

void PackageGrid::OnSingletonDestroy() {
    if (engine::Button* button = _buyBtnRef.get()) button->onClick.RemoveAllListeners();
    // The hook and the container were only set up if InitValues got past its player check, so only
    // then are they undone.
    if (_started) {
        DataHooks::AddBox = nullptr;
        PackageItemContainer::Instance()->Release();
    }
}

void PackageGrid::Start() {
    InitValues();
    RefreshBuyItemInfo();
}

void PackageGrid::InitValues() {
    _player = rewards::Player();
    _itemContainer = PackageItemContainer::Instance();
    if (!_player) {
        engine::Log::Error("PackageGrid: no player record, the grid stays empty");
        // With _started still false, none of the code that uses _player unchecked can run.
        return;
    }
    _itemContainer->Init(Cells);
    _itemContainer->InitPackage();
    _started = true;
    DataHooks::AddBox = [](int count) { PackageItemContainer::Instance()->AddBox(count); };

    NewBagInterval();
    _maxEnergy = Config::Get<int>("MaxEnergy");
    _createEnergyMaxTime = Config::Get<float>("CreateEnergyTime");
    GuideStopSeconds = Config::Get<int>("GuideStopSeconds");
    GuideMaxLevel = Config::Get<int>("GuideMaxLevel");
    RewardEnergLevel = Config::Get<int>("RewardEnergLevel");
    SetShown(MergeGuide, false);
    SetShown(BuyGuide, false);
}

void PackageGrid::RefreshBuyItemInfo() {
    auto row = grid::PlayerHeroRow();
    // The level is rolled ahead of the buy so that the button can show it, and OnClickBuyBtn then
    // adds exactly this level before rolling the next. A roll below 1, or a missing row, gives
    // level 1.
    _currentBuyLevel =
        row ? std::max(1, Utils::RandomRange(row->BuyLevelMin, row->BuyLevelMax)) : 1;
    if (BuyItemLabel) BuyItemLabel->text = rewards::TextFormat("buy_nextLevel", {_currentBuyLevel});
    if (BuyCostLabel) BuyCostLabel->text = rewards::TextFormat("buy_energyCost", {BuyEnergyCost});
    grid::SetHeroSprite(ItemIcon, _currentBuyLevel);
}

void PackageGrid::NewBagInterval() {
    _moneyItemMaxTime = static_cast<float>(engine::Random::Range(
        Config::Get<int>("PackageMoneyTimeMin"), Config::Get<int>("PackageMoneyTimeMax")));
}

// ---------------------------------------------------------------- per frame

void PackageGrid::Update() {
    if (!_started) return;
    float dt = engine::Time::deltaTime;
    // Runs on below zero; OnBeginDrag takes a new drag once it is no longer positive.
    _dragTime -= dt;
    _itemContainer->CheckCacheItem(dt);
    UpdateBagDrop(dt);
    UpdateEnergy(dt);
    if (_player->Level <= GuideMaxLevel && !_player->InGuide) {
        CheckMergeGuide(dt);
        MoveMergeGuide(dt);
        CheckBuyGuide(dt);
    }
}

// The clock keeps running while boxes are queued, so a bag held back by them drops on the first
// frame that finds the queue empty. It then restarts from zero, and time run over the limit is not
// carried into the next wait.
void PackageGrid::UpdateBagDrop(float dt) {
    _moneyItemTime += dt;
    if (_moneyItemTime <= _moneyItemMaxTime) return;
    // Queued boxes were paid for: a due bag waits until they have all landed.
    if (!_itemContainer->boxQueue.empty()) return;
    _itemContainer->AddMoneyItem();
    NewBagInterval();
    _itemContainer->RefreshPackageDic();
    _moneyItemTime = 0;
}

// The timer restarts at full energy too, so a point spent from a full store comes back when the
// running interval ends. With an interval of 60, energy spent 20 seconds after a restart is
// followed by a new point 40 seconds later.
void PackageGrid::UpdateEnergy(float dt) {
    _createEnergyTime += dt;
    if (_createEnergyTime < _createEnergyMaxTime) return;
    if (_player->Energy < _maxEnergy) {
        _player->AddEnergy(1, EResourceSource::TimeRegen);
        rewards::SavePlayer();
    }
    _createEnergyTime = 0;
}

// Takes the first pair of equal heroes in index order: levels 3, 5, 5, 3 in cells 0 to 3 give
// cells 0 and 3, because cell 0 is matched against all later cells first. Without a pair
// _mergeTime is left as it is, so the search runs again on the next frame.
void PackageGrid::CheckMergeGuide(float dt) {
    if (!MergeGuide || Shown(MergeGuide)) return;
    _mergeTime += dt;
    if (Shown(BuyGuide) || _mergeTime < static_cast<float>(GuideStopSeconds)) return;
    int count = _itemContainer->CellCount();
    for (int i = 0; i + 1 < count; ++i) {
        PackageItem* a = _itemContainer->GetItemByIndex(i);
        if (!a || a->CurrentType != ItemType::Item) continue;
        for (int j = i + 1; j < count; ++j) {
            PackageItem* b = _itemContainer->GetItemByIndex(j);
            if (!b || b->CurrentType != ItemType::Item || b->Level != a->Level) continue;
            _from = WorldPos(a);
            _to = WorldPos(b);
            MergeGuide->transform().SetPosition(_from);
            MergeGuide->SetActive(true);
            return;
        }
    }
}

void PackageGrid::MoveMergeGuide(float dt) {
    if (!Shown(MergeGuide)) return;
    // The hand runs from _from to _to and jumps back when less than one step is left. With dt 0.02
    // a step is 4, so over a gap of 150 it makes 37 steps to 148 and the next frame puts it back
    // at the start.
    float step = MergeGuideSpeed * dt;
    glm::vec2 at(MergeGuide->transform().position());
    if (glm::distance(at, _to) >= step) {
        MergeGuide->transform().SetPosition(at + glm::normalize(_to - at) * step);
    } else {
        MergeGuide->transform().SetPosition(_from);
    }
}

void PackageGrid::CheckBuyGuide(float dt) {
    if (!BuyGuide || Shown(BuyGuide)) return;
    _buyTime += dt;
    if (Shown(MergeGuide) || _buyTime < static_cast<float>(GuideStopSeconds)) return;
    // CheckPackageEmpty is true while a cell is free, so the hint stays off on a full grid.
    // _buyTime is not reset here, and the hint can appear as soon as there is room.
    BuyGuide->SetActive(_itemContainer->CheckPackageEmpty());
}

// ---------------------------------------------------------------- buy

void PackageGrid::OnClickBuyBtn() {
    if (!_started) return;
    SetShown(BuyGuide, false);
    _buyTime = 0;
    // A full grid buys nothing: a passing tip says so (no panel to close, no ad).
    if (!_itemContainer->CheckPackageEmpty()) {
        if (auto* tips = TipsView::Instance()) tips->Show(rewards::Text("tipsView_full"));
        return;
    }
    if (auto row = grid::PlayerHeroRow()) PlayFullScreenAdWithChance(row->BuyFSAdRate);
    if (auto* audio = AudioManager::Instance()) audio->Buy();
    if (_player->Energy >= BuyEnergyCost) {
        _player->UseEnergy(BuyEnergyCost, EResourceSource::HeroBought);
        _player->TaskData.AddTaskCount(ETaskType::Tower, 1);
        _itemContainer->AddItem(_currentBuyLevel, 0);
        _itemContainer->RefreshPackageDic();
        RefreshBuyItemInfo();
    } else {
        // Out of energy: a warning, and the panel that gives some.
        if (AudioManager* audio = AudioManager::Instance()) audio->Warning();
        rewards::ShowUI("ui_getFreeEnergy");
    }
}

// ---------------------------------------------------------------- drag and drop

int PackageGrid::CellIndex(const engine::GameObject* obj) {
    if (!obj) return -1;
    const std::string& name = obj->name();
    int value = -1;
    // The whole name must be a number: "7" gives 7, while "7a" and an empty name give -1.
    // BuildCell names the cells this way.
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
    if (ec != std::errc() || end != name.data() + name.size()) return -1;
    return value;
}

// The pointer may hit a picture inside a cell, such as a bag's, so this climbs the parents up to
// the grid. With no match the hit comes back unchanged, which lets OnEndDrag tell a foreign object
// from nothing at all.
engine::GameObject* PackageGrid::DropTarget(engine::GameObject* hit) const {
    for (engine::GameObject* o = hit; o && o != gameObject(); o = o->parent())
        if (o->CompareTag(_cellTag) || o->CompareTag(_sellTag)) return o;
    return hit;
}

void PackageGrid::HideAllOutLines() {
    for (PackageItem* cell : Cells)
        if (cell) cell->HideOutLine();
}

void PackageGrid::OnBeginDrag(engine::PointerEventData& e) {
    if (!_started || _dragTime > 0 || !DragItem || DragItem->activeSelf()) return;
    // The cell the finger went down on.
    engine::GameObject* hit = DropTarget(engine::EventSystem::Raycast(e.pressPosition));
    if (!hit || !hit->CompareTag(_cellTag)) return;
    _dragTime = DragInterval;
    _originalItem = nullptr;
    PackageItem* cell = _itemContainer->GetItemByIndex(CellIndex(hit));
    // A hero whose merge effect is still running is not picked up: its level
    // is about to change.
    if (!cell || cell->CurrentType != ItemType::Item || cell->Merging()) {
        _isDraging = false;
        return;
    }
    // The hero stays in its cell for the whole drag; DragItem is only a picture of it. A cancelled
    // drag therefore has nothing to move back.
    _originalItem = cell;
    DragItem->SetActive(true);
    DragItem->transform().SetPosition(e.position);
    if (DragItem->transform().childCount() > 0)
        if (auto* image = DragItem->transform().GetChild(0)->GetComponent<engine::Image>())
            grid::SetHeroSprite(image, cell->Level);
    SetShown(SellObj, true);
    _isDraging = true;
}

void PackageGrid::OnDrag(engine::PointerEventData& e) {
    if (!_isDraging || !_originalItem || !DragItem) return;
    DragItem->transform().SetPosition(e.position);
    for (PackageItem* cell : Cells) {
        if (!cell || cell == _originalItem) continue;
        if (cell->CurrentType == ItemType::Item && cell->Level == _originalItem->Level)
            cell->ShowOutLine();
    }
}

void PackageGrid::OnEndDrag(engine::PointerEventData& e) {
    // These resets come before any test, so they also run for a drag that never picked up a hero.
    SetShown(DragItem, false);
    HideAllOutLines();
    SetShown(SellObj, false);
    SetShown(MergeGuide, false);
    _mergeTime = 0;
    if (!_started) return;

    PackageItem* dragged = _isDraging ? _originalItem : nullptr;
    if (dragged) {
        engine::GameObject* hit = DropTarget(e.pointerCurrentRaycast);
        if (!hit) {
            dragged->SetItemNormal();
        } else if (!hit->CompareTag(_cellTag) && !hit->CompareTag(_sellTag)) {
            dragged->SetItemNormal();
            _isDraging = false;
            return;
        } else if (hit->CompareTag(_sellTag)) {
            Sell(dragged);
        } else {
            PackageItem* target = _itemContainer->GetItemByIndex(CellIndex(hit));
            // This test has to come before the level tests: a hero has the same level as itself,
            // so it would merge with itself and its cell would be emptied.
            if (target == dragged) {
                dragged->SetItemNormal();
                _isDraging = false;
                return;
            }
            if (!target || target->CurrentType == ItemType::Bag ||
                target->CurrentType == ItemType::Box || target->Merging()) {
                // Nothing moves onto a bag, an unopened box or a hero whose
                // merge is still running.
                dragged->SetItemNormal();
            } else if (target->CurrentType == ItemType::Cell) {
                // The target copies the level before SetItemCell sets the dragged cell's Level to
                // 0; the other way round a level 0 hero would arrive.
                target->Init(ItemType::Item, dragged->Level, dragged->SubType);
                dragged->SetItemCell();
            } else if (target->Level == dragged->Level && target->Level >= MaxHeroLevel) {
                // The top level is tested before the plain merge: 71 and 71 make 72, but 72 and 72
                // give energy.
                MaxLevelMerge(target);
            } else if (target->Level == dragged->Level) {
                MergeItem(target);
            } else {
                // Init overwrites the dragged cell, so its values are kept first. Without the
                // copies, swapping 5 and 8 would leave 8 in both.
                int level = dragged->Level, subType = dragged->SubType;
                dragged->Init(ItemType::Item, target->Level, target->SubType);
                target->Init(ItemType::Item, level, subType);
            }
        }
    }
    _isDraging = false;
    _itemContainer->RefreshPackageDic();
}

// Selling is decided in the panel. The hero stays in its cell until a callback runs: closing
// redraws it, collecting empties the cell and stores the grid. The callbacks hold a ref, since the
// cell may be gone when the panel answers.
void PackageGrid::Sell(PackageItem* cell) {
    engine::Ref<PackageItem> ref = cell->ref<PackageItem>();
    std::function<void()> onClose = [ref] {
        if (PackageItem* c = ref.get()) c->SetItemNormal();
    };
    std::function<void()> onGet = [ref] {
        if (AudioManager* audio = AudioManager::Instance()) audio->Sell();
        if (PackageItem* c = ref.get()) c->SetItemCell();
        PackageItemContainer::Instance()->RefreshPackageDic();
    };
    rewards::ShowUI("ui_getmoney", {std::any(cell->Level), std::any(EGetMoneyType::Sell),
                                    std::any(onClose), std::any(onGet)});
}

void PackageGrid::MaxLevelMerge(PackageItem* target) {
    (void)target;  // keeps its top level
    _originalItem->SetItemCell();
    int energy = Config::Get<int>("MaxLevelEnergy");
    _player->AddEnergy(energy, EResourceSource::MaxLevelMerge);
    rewards::ShowUI("ui_reward", {std::any(ERewardType::MaxLevel), std::any(energy)});
}

void PackageGrid::MergeItem(PackageItem* target) {
    PackageItem* dragged = _originalItem;
    if (!target || !dragged) return;
    // The target keeps this level until its effect ends, when MergeRise adds one. The steps below
    // therefore reckon with level + 1.
    int level = target->Level;
    auto row = grid::PlayerHeroRow();

    // The flying red packet pays on arrival, from the row of the highest level then.
    auto arrival = [] {
        // Everything is looked up anew, as the packet may land after a level-up or after the grid
        // is gone.
        PlayerData* player = rewards::Player();
        auto now = grid::PlayerHeroRow();
        if (!player || !now) return;
        int money = Utils::RandomRange(now->MergeFlyRedPocketMin, now->MergeFlyRedPocketMax);
        if (auto* hub = MainPage::Instance())
            hub->ShowJumpMoney(money, EGetMoneyType::Merge, false);
        player->AddMoney(money, EGetMoneyType::Merge);
        rewards::SavePlayer();
    };
    if (auto* hub = MainPage::Instance()) {
        hub->GenerateFlyRed(target->transform().position(), arrival);
    } else {
        arrival();
    }

    if (row) PlayFullScreenAdWithChance(row->MergeFSAdPro);
    _player->AddExp(ELevelUpExpType::Merge);
    _player->TaskData.AddTaskCount(ETaskType::Merge, 1);
    _player->SevenGoalDatas.AddTaskProgress(SevenGoalType::Compose, 1);
    if (auto* audio = AudioManager::Instance()) audio->Merge();

    // With player level 5, two heroes of 5 make a 6 and raise it; with player level 8 they do not.
    // A level-up, free energy and a red packet exclude each other, so one merge opens at most one
    // of these panels.
    bool isLevelUp = _player->Level < level + 1;
    if (isLevelUp) {
        _player->Level = level + 1;
        _player->AddExp(ELevelUpExpType::MaxLevel);
        _player->TaskData.SetTaskCount(ETaskType::TowerMaxLevel, _player->Level);
        if (auto* battle = BattleManager::Instance())
            battle->GenerateBigHero(_player->Level, false);
        _player->SevenGoalDatas.AddTaskProgress(SevenGoalType::MaxLevel, 1);
        if (_player->Level > RewardEnergLevel) {
            rewards::ShowUI("ui_reward", {std::any(ERewardType::Energy), std::any(5)});
            _player->AddEnergy(5, EResourceSource::MergeLevelUp);
        }
    } else if (engine::Random::Range(0, 10000) <= Config::Get<int>("FreeEnergy")) {
        int energy = Config::Get<int>("MergeEnergy");
        _player->AddEnergy(energy, EResourceSource::MergeBonus);
        rewards::ShowUI("ui_reward", {std::any(ERewardType::Energy), std::any(energy)});
    } else if (row && Utils::RandomResult(row->MergeRedPocketPro)) {
        int money = Utils::RandomRange(row->MergeRedPocketMin, row->MergeRedPocketMax);
        rewards::ShowUI("ui_getmoney", {std::any(money), std::any(EGetMoneyType::Merge)});
    }

    dragged->SetItemCell();
    // Low heroes are raised only once the target has its new level. Done sooner, a target lifted
    // to the minimum would still get MergeRise's extra level.
    target->PlayEff([this, isLevelUp] {
        if (!isLevelUp) return;
        RaiseLowHeroes();
        if (_player) _player->SevenGoalDatas.AddTaskProgress(SevenGoalType::Level, 1);
    });
    _itemContainer->RefreshPackageDic();
}

// Lifts heroes below the lowest level on sale: with a minimum of 3, levels 1, 2 and 5 become 3, 3
// and 5. MergeItem has already set the player's new level, so the new row applies, and MergeRise
// stores the result afterwards.
void PackageGrid::RaiseLowHeroes() {
    auto row = grid::PlayerHeroRow();
    if (!row) return;
    int min = row->BuyLevelMin;
    for (PackageItem* cell : Cells)
        if (cell && cell->CurrentType == ItemType::Item && cell->Level < min)
            cell->Init(ItemType::Item, min, 0);
}

}  // namespace game
