#pragma once
// Withdrawal tiers: cash tiers (ids 1..10) and ingot tiers (above 10).
#include <string>
#include <vector>

#include "game/foundation/table_class.h"

namespace game {

struct WithDrawConfig {
    int id = 0;
    float amount = 0;        // yuan
    std::string costAdCoin;  // comma-separated ad-coin cost of the 1st, 2nd, ... withdrawal
    std::string songCount;   // comma-separated least game level of the 1st, 2nd, ... withdrawal
    int maxCount = 0;        // -1 no limit, 0 disabled
    ENGINE_FIELDS(id, amount, costAdCoin, songCount, maxCount)

    // The two comma lists as ints, parsed on first use.
    const std::vector<int>& CostList() const;
    const std::vector<int>& SongList() const;

    // Ad-coin cost and 1-based ordinal of the next withdrawal of this tier, given the
    // withdrawals of it already recorded; the forms without an argument read the live
    // player record. Defined with the withdrawal rules (game/cash/with_draw_data.cpp).
    int GetCostAdCoin(int recordedCount) const;
    int GetWithDrawTimes(int recordedCount) const;
    int GetCostAdCoin() const;
    int GetWithDrawTimes() const;

private:
    mutable std::vector<int> _costList, _songList;
    mutable bool _costParsed = false, _songParsed = false;
};

class WithDrawTbl : public TableClass<WithDrawConfig> {
public:
    static constexpr std::string_view ClassName = "WithDrawTbl";

    const WithDrawConfig* GetDrawItemById(int id) const {
        return GetConfig([id](const WithDrawConfig& c) { return c.id == id; });
    }
    // That tier's maxCount, 0 when there is no such tier.
    int GetMaxCountById(int id) const {
        const WithDrawConfig* c = GetDrawItemById(id);
        return c ? c->maxCount : 0;
    }
    // A tier chosen uniformly with a fresh clock-seeded generator; nullptr when empty.
    const WithDrawConfig* GetRandomConfig() const;
};

}  // namespace game
