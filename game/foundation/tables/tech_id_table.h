#pragma once
// Base of the tables looked up by their TechID column written in decimal
// (shop, technology and skill studies): "7" finds TechID 7, "07" finds nothing.
#include <string>

#include "game/foundation/table_class.h"

namespace game {

template <class T>
class TechIdTable : public TableClass<T> {
protected:
    const T* GetConfigByKey(const std::string& id) const override {
        return TableClass<T>::GetConfig(
            [&id](const T& c) { return std::to_string(c.TechID) == id; });
    }
};

// Reward kinds shared by the sign-in table and its online-time steps.
struct SignRewardTypes {
    static constexpr int RewardType_Money = 1;
    static constexpr int RewardType_Energy = 2;
    static constexpr int RewardType_Box = 3;
    static constexpr int RewardType_AuditMoney = 4;  // money credited with a plain notice
};

}  // namespace game
