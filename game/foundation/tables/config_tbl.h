#pragma once
// The key/value settings table read through Config.
#include <string>

#include "game/foundation/table_class.h"

namespace game {

struct ConfigConfig {
    std::string key;
    std::string value;
    std::string desc;  // a note for the table's authors; never read
    ENGINE_FIELDS(key, value, desc)
};

class ConfigTbl : public TableClass<ConfigConfig> {
public:
    static constexpr std::string_view ClassName = "ConfigTbl";

protected:
    // The first row whose key equals id exactly.
    const ConfigConfig* GetConfigByKey(const std::string& id) const override {
        return TableClass::GetConfig([&id](const ConfigConfig& c) { return c.key == id; });
    }
};

}  // namespace game
