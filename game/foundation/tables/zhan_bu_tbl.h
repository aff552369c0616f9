#pragma once
// Fortune telling prizes and their weighted draw pools.
#include <memory>
#include <string>
#include <vector>

#include "game/foundation/random_by_weight.h"
#include "game/foundation/table_class.h"

namespace game {

struct ZhanBuConfig {
    int index = 0;
    std::string rewardType;  // reward ids separated by ","
    std::string count;       // amounts separated by ","
    int weight = 0;
    int type = 0;  // pool tag; the draw does not read it
    ENGINE_FIELDS(index, rewardType, count, weight, type)

    int Weight() const { return weight; }

    // One reward of a fortune: 1 gold, 2 energy, 3 money, 4 shown only.
    struct Item {
        int id = 0;
        int num = 0;
        std::string icon;  // sprite name
    };
    // The row's rewards, each amount at least 1; isDaJi has no effect. The money
    // icon is a diamond in audit mode.
    std::vector<Item> getList(bool isDaJi, bool inAudit = false) const;
};

class ZhanBuTbl : public TableClass<ZhanBuConfig> {
public:
    static constexpr std::string_view ClassName = "ZhanBuTbl";

    // One row of pool p (1 or 2) drawn by weight; each pool holds every row of the
    // table, filled on first use. nullptr for another pool or an empty table.
    const ZhanBuConfig* Random(int p);

    std::vector<ZhanBuConfig> list1;
    std::vector<ZhanBuConfig> list2;

private:
    std::shared_ptr<RandomByWeight<ZhanBuConfig>> _draw1, _draw2;
};

}  // namespace game
