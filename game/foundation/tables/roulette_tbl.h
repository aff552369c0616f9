#pragma once
// Prize wheel segments and the weighted draw over them.
#include <memory>
#include <string>

#include "game/foundation/random_by_weight.h"
#include "game/foundation/table_class.h"

namespace game {

struct RouletteConfig {
    int index = 0;
    int rewardType = 0;
    int count = 0;
    std::string rewardName;
    std::string icon;
    int weight = 0;
    int ad = 0;
    ENGINE_FIELDS(index, rewardType, count, rewardName, icon, weight, ad)

    int Weight() const { return weight; }
    bool Ad() const { return ad == 1; }
};

class RouletteTbl : public TableClass<RouletteConfig> {
public:
    static constexpr std::string_view ClassName = "RouletteTbl";
    // Segments of the wheel; a row's index names one of them.
    static constexpr int SegmentCount = 8;

    static bool OnTheWheel(const RouletteConfig& row) {
        return row.index >= 0 && row.index < SegmentCount;
    }

    // One row drawn by weight; the draw is built over the rows on first use and kept.
    const RouletteConfig* Random();

private:
    std::shared_ptr<RandomByWeight<RouletteConfig>> _random;
};

}  // namespace game
