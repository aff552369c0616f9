#pragma once
// The downloaded table bundle: pairs of a table's short name (or the string
// table's resource name) and its full text.
#include <string>
#include <vector>

#include "engine/io/json.h"

namespace game {

struct TableItem {
    std::string TableName;
    std::string TableValue;
    ENGINE_FIELDS(TableName, TableValue)
};

struct TableJson {
    std::vector<TableItem> TableList;
    ENGINE_FIELDS(TableList)
};

}  // namespace game
