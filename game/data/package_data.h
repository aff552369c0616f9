#pragma once
// The merge grid's persisted cells: one PackageData per cell in the player record.
#include "engine/io/json.h"

namespace game {

enum class ItemType { Cell = 0, Item = 1, Bag = 2, Box = 3 };

struct ItemData {
    int Index = 0;
    game::ItemType ItemType = game::ItemType::Cell;
    int Level = 0;
    int SubType = 0;
    ENGINE_FIELDS(Index, ItemType, Level, SubType)
};

struct PackageData {
    int index = 0;
    ItemData itemData;
    ENGINE_FIELDS(index, itemData)
};

}  // namespace game
