#pragma once
// Orchard trees: prize, water per watering and waterings needed.
#include "game/foundation/table_class.h"

namespace game {

struct GuoYuanConfig {
    int id = 0;
    int money = 0;
    int energy = 0;
    int needcount = 0;
    ENGINE_FIELDS(id, money, energy, needcount)
};

class GuoYuanTbl : public TableClass<GuoYuanConfig> {
public:
    static constexpr std::string_view ClassName = "GuoYuanTbl";

protected:
    const GuoYuanConfig* GetConfigById(int id) const override {
        return TableClass::GetConfig([id](const GuoYuanConfig& c) { return c.id == id; });
    }
};

}  // namespace game
