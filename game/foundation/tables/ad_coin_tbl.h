#pragma once
// Ad-coin levels: videos needed for each level and the ingots paid per video.
#include <string>

#include "game/foundation/table_class.h"

namespace game {

struct AdCoinConfig {
    int id = 0;
    int needNum = 0;
    int getNumMin = 0;
    int getNumMax = 0;
    ENGINE_FIELDS(id, needNum, getNumMin, getNumMax)
};

class AdCoinTbl : public TableClass<AdCoinConfig> {
public:
    static constexpr std::string_view ClassName = "AdCoinTbl";

    // A uniform draw from the level's range, both ends included; 0 for an unknown level.
    int GetAdCoin(int id) const;
    // True when a next level exists after id and num videos reach it.
    bool CanAdLevel(int id, int num) const;

protected:
    const AdCoinConfig* GetConfigById(int id) const override {
        return TableClass::GetConfig([id](const AdCoinConfig& c) { return c.id == id; });
    }
};

}  // namespace game
