#pragma once
// Phone lottery wheel prizes, grouped by round; each round holds the board cells 0..7.
#include <map>
#include <string>
#include <vector>

#include "game/foundation/table_class.h"

namespace game {

struct WinPhoneTurntableRewardsConfig {
    int round = 0;
    int rewardIndex = 0;
    int rewardType = 0;
    std::string rewardName;
    int count = 0;
    int weight = 0;
    int maxDrawCount = 0;  // > 0 a limit per round, 0 never drawn, < 0 unlimited
    ENGINE_FIELDS(round, rewardIndex, rewardType, rewardName, count, weight, maxDrawCount)

    int Weight() const { return weight; }
};

class WinPhoneTurntableRewardsTbl : public TableClass<WinPhoneTurntableRewardsConfig> {
public:
    static constexpr std::string_view ClassName = "WinPhoneTurntableRewardsTbl";

    // Round -> its rows in table order, built on first use; raises MAX_ROUND of
    // WinPhoneMiscTbl to the highest round found.
    const std::map<int, std::vector<const WinPhoneTurntableRewardsConfig*>>&
    GetTurntableRewardsMap();
    // from + a draw in [0, to - from + 1): both ends included.
    static int RandomRange(int from, int to);

private:
    std::map<int, std::vector<const WinPhoneTurntableRewardsConfig*>> TurntableRewardsMap;
    bool _mapBuilt = false;
};

}  // namespace game
