/*
 * Keeps the merge grid's cells in step with the player record. Init takes the cells and the
 * record, then InitPackage numbers the cells and loads the saved contents, so they must run in
 * that order. Placing a hero, bag or box starts with GetEmptyItem, and changing the cell's type is
 * what marks it as taken. Boxes without room wait in boxQueue until CheckCacheItem, driven by
 * elapsed time, feeds them back through AddBox. RefreshPackageDic is the one way back into the
 * record.
 */
#include "game/gameplay/grid/package_item_container.h"

#include <algorithm>

#include "game/gameplay/battle/battle_manager.h"
#include "game/gameplay/grid/grid_support.h"
#include "game/gameplay/grid/package_item.h"
#include "game/rewards/reward_hooks.h"
#include "game/rewards/reward_support.h"

namespace game {

PackageItemContainer* PackageItemContainer::Instance() {
    // The initialiser runs once, on the first call, so the bag-count hook is installed together
    // with the container. The hook calls Instance() only when it is asked, after this
    // initialisation has ended.
    static PackageItemContainer* container = [] {
        static PackageItemContainer one;
        // The cash popups ask for the bags on the grid through this.
        RewardHooks::GridBagCount = []() -> std::optional<int> {
            PackageItemContainer* grid = Instance();
            // No cells means there is no grid to count, which differs from a grid holding 0 bags.
            if (grid->CellCount() == 0) return std::nullopt;
            return grid->GetBagCount();
        };
        return &one;
    }();
    return container;
}

void PackageItemContainer::Init(const std::vector<PackageItem*>& cells) {
    _cells.clear();
    // A null cell still takes an empty slot, so that a cell's position in _cells stays its index.
    for (PackageItem* cell : cells)
        _cells.push_back(cell ? cell->ref<PackageItem>() : engine::Ref<PackageItem>());
    _player = rewards::Player();
    // The boxes still waiting when the game last stopped.
    if (_player) boxQueue.assign(_player->BoxQueue.begin(), _player->BoxQueue.end());
}

// boxQueue is left as it is; the next Init replaces it when there is a player record. With _player
// null, RefreshPackageDic writes nothing.
void PackageItemContainer::Release() {
    _cells.clear();
    _player = nullptr;
    _cacheTime = 0;
}

// Skipped slots shift the positions in the result, so callers must go by cell->Index and not by
// the place in this list.
std::vector<PackageItem*> PackageItemContainer::LiveCells() const {
    std::vector<PackageItem*> out;
    for (const auto& cell : _cells)
        if (PackageItem* c = cell.get()) out.push_back(c);
    return out;
}

void PackageItemContainer::InitPackage() {
    for (int i = 0; i < CellCount(); ++i) {
        PackageItem* cell = _cells[i].get();
        if (!cell) continue;
        cell->InitIndex(i);
        cell->CurrentType = ItemType::Cell;
        cell->Level = 0;
        cell->SubType = 0;
        cell->HideItemTrans();
    }
    if (!_player) return;
    // A later record of the same index overrides an earlier one.
    for (const PackageData& record : _player->ItemDatas) {
        // A record whose index lies outside the grid or whose cell is gone is skipped, but it
        // stays in ItemDatas.
        PackageItem* cell = GetItemByIndex(record.index);
        if (!cell) continue;
        cell->Init(record.itemData.ItemType, record.itemData.Level, record.itemData.SubType);
    }
    if (auto* battle = BattleManager::Instance()) battle->GenerateBigHero(_player->Level, false);
}

bool PackageItemContainer::CheckPackageEmpty() const {
    return GetEmptyItem() != nullptr;
}

PackageItem* PackageItemContainer::GetEmptyItem() const {
    for (const auto& ref : _cells)
        if (PackageItem* cell = ref.get(); cell && cell->CurrentType == ItemType::Cell) return cell;
    return nullptr;
}

PackageItem* PackageItemContainer::GetItemByIndex(int index) const {
    if (index < 0 || index >= CellCount()) return nullptr;
    return _cells[index].get();
}

PackageItem* PackageItemContainer::AddItem(int level, int subType) {
    PackageItem* cell = GetEmptyItem();
    if (!cell) {
        rewards::ShowTipByKey("tips_fullPackage");
        return nullptr;
    }
    // The state is set before ShowItemTrans, which takes no arguments and has only the cell's own
    // fields to go by.
    cell->CurrentType = ItemType::Item;
    cell->Level = level;
    cell->SubType = subType;
    cell->ShowItemTrans();
    return cell;
}

void PackageItemContainer::AddMoneyItem() {
    PackageItem* cell = GetEmptyItem();
    // Unlike AddItem, a full grid drops the bag without a tip.
    if (!cell) return;
    cell->CurrentType = ItemType::Bag;
    cell->Level = 0;
    cell->SubType = 0;
    cell->BindRedBagValue(0);
}

void PackageItemContainer::AddBox(int count) {
    for (int i = 0; i < count; ++i) {
        PackageItem* cell = GetEmptyItem();
        // Each placed box changes its cell's type at once, so the next round finds another cell.
        // With count 3 and one free cell, the first box is placed and two are queued.
        if (cell && cell->Index != -1) {
            cell->CurrentType = ItemType::Box;
            cell->Level = 0;
            cell->SubType = 0;
            cell->BindBoxValue(0);
        } else {
            ItemData box;
            box.ItemType = ItemType::Box;
            boxQueue.push_back(box);
        }
    }
    // One write-back after the loop covers all the boxes; it also runs when count is 0.
    RefreshPackageDic();
}

void PackageItemContainer::CheckCacheItem(float dt) {
    _cacheTime += dt;
    if (_cacheTime < CacheInterval) return;
    if (CheckPackageEmpty() && !boxQueue.empty()) {
        // The box leaves the queue before AddBox, whose write-back saves the queue. Popped
        // afterwards, it would be saved both in its cell and in the queue.
        boxQueue.pop_front();
        AddBox(1);
    }
    // The timer restarts from zero and drops the excess: steps of 0.1 and 0.1 reach 0.2, act, and
    // leave 0 rather than 0.05. One long frame therefore still places a single box.
    _cacheTime = 0;
}

void PackageItemContainer::ClearItemByIndex(int index) {
    if (PackageItem* cell = GetItemByIndex(index)) cell->SetItemCell();
    // Saves even when the index matched no cell.
    RefreshPackageDic();
}

int PackageItemContainer::GetBagCount() const {
    int n = 0;
    for (PackageItem* cell : LiveCells())
        if (cell->CurrentType == ItemType::Bag) ++n;
    return n;
}

int PackageItemContainer::GetMaxLevel() const {
    int best = 0;
    for (PackageItem* cell : LiveCells()) best = std::max(best, cell->Level);
    return best;
}

void PackageItemContainer::RefreshPackageDic() {
    if (!_player) return;
    std::vector<PackageData>& records = _player->ItemDatas;
    for (PackageItem* cell : LiveCells()) {
        auto found = std::find_if(records.begin(), records.end(),
                                  [cell](const PackageData& r) { return r.index == cell->Index; });
        PackageData* record = nullptr;
        if (found != records.end()) {
            record = &*found;
        } else {
            records.emplace_back();
            // The pointer is taken after emplace_back, which may move the whole vector, and is not
            // kept beyond this round of the loop.
            record = &records.back();
        }
        record->index = cell->Index;
        record->itemData.Index = cell->Index;
        record->itemData.ItemType = cell->CurrentType;
        record->itemData.Level = cell->Level;
        record->itemData.SubType = cell->SubType;
    }
    _player->BoxQueue.assign(boxQueue.begin(), boxQueue.end());
    rewards::SavePlayer();
}

}  // namespace game
