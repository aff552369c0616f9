#pragma once
// Hero upgrade rows, in role order: four attributes with base value and step, and the price.
#include <string>

#include "game/foundation/table_class.h"

namespace game {

struct HeroUpgradeConfig {
    int id = 0;
    std::string roleSpine;
    std::string roleName;
    std::string type1;
    float value1 = 0;
    float add1 = 0;
    std::string type2;
    float value2 = 0;
    float add2 = 0;
    std::string type3;
    float value3 = 0;
    float add3 = 0;
    std::string type4;
    float value4 = 0;
    float add4 = 0;
    int cost = 0;
    ENGINE_FIELDS(id, roleSpine, roleName, type1, value1, add1, type2, value2, add2, type3, value3,
                  add3, type4, value4, add4, cost)
};

class HeroUpgradeTbl : public TableClass<HeroUpgradeConfig> {
public:
    static constexpr std::string_view ClassName = "HeroUpgradeTbl";
};

}  // namespace game
