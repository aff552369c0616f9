#pragma once
// Hero upgrade rows, in role order: four attributes with base value and step, and the price.
#include <string>
#include <vector>

#include "game/foundation/table_class.h"

namespace game {

// One attribute of a role: its label, base value and increase per upgrade level.
struct Attr {
    std::string type;
    float value = 0;
    float add = 0;
};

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

    // The four attributes in order, built on first use and kept with the row.
    const std::vector<Attr>& Attrs() const {
        if (_attrs.empty()) {
            AddOne(type1, value1, add1);
            AddOne(type2, value2, add2);
            AddOne(type3, value3, add3);
            AddOne(type4, value4, add4);
        }
        return _attrs;
    }

private:
    void AddOne(const std::string& type, float value, float add) const {
        _attrs.push_back(Attr{type, value, add});
    }
    mutable std::vector<Attr> _attrs;
};

class HeroUpgradeTbl : public TableClass<HeroUpgradeConfig> {
public:
    static constexpr std::string_view ClassName = "HeroUpgradeTbl";
};

}  // namespace game
