#include "game/data/cash_text.h"

#include <cmath>

#include "game/data/data_hooks.h"
#include "game/foundation/localization_manager.h"

namespace game {

namespace {

std::string WithUnit(const char* key, const std::string& number, const char* fallback) {
    LocalizationManager* lang = LocalizationManager::Instance();
    std::string text = lang ? lang->GetStringFormat(key, number) : std::string();
    // A string table without the key gives the key back; the unit is then written here.
    return text.empty() || text == key ? number + fallback : text;
}

}  // namespace

std::string YuanDigits(int64_t units) {
    // Exact from the integer units: at least two decimals, up to the four a unit
    // needs (6447 -> "0.6447", 10000 -> "1.00", 10 -> "0.001").
    bool negative = units < 0;
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
    std::string fraction = std::to_string(magnitude % 10000);
    fraction.insert(0, 4 - fraction.size(), '0');
    while (fraction.size() > 2 && fraction.back() == '0') fraction.pop_back();
    return (negative ? "-" : "") + std::to_string(magnitude / 10000) + "." + fraction;
}

std::string CashText(int64_t units) {
    if (DataHooks::IsInAudit()) return WithUnit("cash_diamonds", std::to_string(units), "钻石");
    return WithUnit("cash_yuan", YuanDigits(units), "元");
}

std::string CashTextOfYuan(double yuan) {
    return CashText(static_cast<int64_t>(std::llround(yuan * 10000.0)));
}

}  // namespace game
