#pragma once
// Daily-benefit video withdrawal tiers.
#include "engine/sys/random.h"
#include "game/foundation/table_class.h"

namespace game {

struct WithDrawVideoConfig {
    int id = 0;
    float amount = 0;  // yuan
    float randomRatioMin = 0;
    float randomRatioMax = 0;
    int number = 0;
    ENGINE_FIELDS(id, amount, randomRatioMin, randomRatioMax, number)

    // A ratio drawn uniformly from [randomRatioMin, randomRatioMax], both ends included.
    float RandomResult() const { return engine::Random::Range(randomRatioMin, randomRatioMax); }
};

class WithDrawVideoTbl : public TableClass<WithDrawVideoConfig> {
public:
    static constexpr std::string_view ClassName = "WithDrawVideoTbl";
};

}  // namespace game
