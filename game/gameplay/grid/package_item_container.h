#pragma once
// The merge grid's model: finds free cells, places heroes, bags and boxes into
// them, queues the boxes that find no room, and writes every cell back into
// the player record's ItemDatas. The state of a cell lives in its PackageItem;
// the container keeps only the handles of the scene's cells.
#include <deque>
#include <vector>

#include "engine/core/object.h"
#include "game/data/package_data.h"

namespace game {

struct PlayerData;
class PackageItem;

class PackageItemContainer {
public:
    // Seconds between two boxes taken from the queue.
    static constexpr float CacheInterval = 0.15f;

    // The one container, kept for the life of the process.
    static PackageItemContainer* Instance();

    // Boxes that found no free cell, oldest first (only ItemType set); written
    // into the player record's BoxQueue with every write-back, read from it by Init.
    std::deque<ItemData> boxQueue;

    // Takes the scene's cells in index order and the current player record.
    void Init(const std::vector<PackageItem*>& cells);
    // Forgets the cells and the record (the grid is going away).
    void Release();
    // Every cell emptied, then the saved records applied in list order.
    void InitPackage();

    // True when at least one cell is free.
    bool CheckPackageEmpty() const;
    // The free cell with the lowest index, or nullptr.
    PackageItem* GetEmptyItem() const;
    // nullptr outside 0 <= index < number of cells.
    PackageItem* GetItemByIndex(int index) const;
    int CellCount() const { return static_cast<int>(_cells.size()); }

    // A hero in the lowest free cell (the caller writes back); with no free
    // cell the tip "tips_fullPackage" and nullptr.
    PackageItem* AddItem(int level, int subType);
    // A red packet bag in the lowest free cell, if any (the caller writes back).
    void AddMoneyItem();
    // count boxes placed or queued, then a write-back.
    void AddBox(int count);
    // Places at most one queued box per CacheInterval while a cell is free.
    void CheckCacheItem(float dt);
    // Empties the cell, then a write-back.
    void ClearItemByIndex(int index);

    int GetBagCount() const;
    // The largest level over all cells, 0 when none has one.
    int GetMaxLevel() const;
    // Writes every cell into the first record of its index (appending one
    // when there is none) and the box queue into BoxQueue, then saves the
    // player record.
    void RefreshPackageDic();

private:
    std::vector<PackageItem*> LiveCells() const;

    std::vector<engine::Ref<PackageItem>> _cells;
    PlayerData* _player = nullptr;
    float _cacheTime = 0;
};

}  // namespace game
