#pragma once
// The one text a player reads for an amount of cash. The record keeps money in
// units of 1/10000 yuan; a player reads yuan ("0.6447元"). In audit mode cash is
// shown as diamonds, one per unit ("6447钻石"), and no cash word appears.
#include <cstdint>
#include <string>

namespace game {

// Yuan, exact to the unit, with the yuan sign ("0.6447元", "1.00元"), or the
// diamonds in audit mode.
std::string CashText(int64_t units);
// The yuan digits alone ("0.6447"), for texts that write the unit themselves.
std::string YuanDigits(int64_t units);
// The same for an amount already in yuan (tier amounts, prize values).
std::string CashTextOfYuan(double yuan);

}  // namespace game
