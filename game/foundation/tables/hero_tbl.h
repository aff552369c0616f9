/*
 * Makes hero rows searchable by level: the base class's GetConfig(int) calls the hook here, which
 * hands a predicate back to the base's scan. The level check in TableManager reads the same Level
 * column to find level rows that name no hero.
 */
#pragma once
// Hero stats and the per-level economy values, one row per hero level.
#include <cstdint>
#include <string>

#include "game/foundation/table_class.h"

namespace game {

struct HeroConfig {
    int Level = 0;
    std::string Name;
    std::string ImageName;
    int64_t Attack = 0;
    float AttackSpeed = 0;
    int Critical = 0;
    int FireType = 0;
    int BulletType = 0;
    float BulletSpeed = 0;
    std::string AttackVoice;
    int BuyFSAdRate = 0;
    int MergeFSAdPro = 0;
    int MergeRedPocketPro = 0;
    int LittleRedPocketPro = 0;
    int MergeRedPocketMin = 0;
    int MergeRedPocketMax = 0;
    int BuyLevelMin = 0;
    int BuyLevelMax = 0;
    int MergeFlyRedPocketMin = 0;
    int MergeFlyRedPocketMax = 0;
    int GetIntAdPro = 0;
    ENGINE_FIELDS(Level, Name, ImageName, Attack, AttackSpeed, Critical, FireType, BulletType,
                  BulletSpeed, AttackVoice, BuyFSAdRate, MergeFSAdPro, MergeRedPocketPro,
                  LittleRedPocketPro, MergeRedPocketMin, MergeRedPocketMax, BuyLevelMin,
                  BuyLevelMax, MergeFlyRedPocketMin, MergeFlyRedPocketMax, GetIntAdPro)
};

class HeroTbl : public TableClass<HeroConfig> {
public:
    static constexpr std::string_view ClassName = "HeroTbl";

protected:
    // The first row of that hero level.
    const HeroConfig* GetConfigById(int id) const override {
        // The id is compared with Level, not with a row position, so 5 finds the row whose Level
        // is 5 wherever it stands; no match gives nullptr.
        return TableClass::GetConfig([id](const HeroConfig& c) { return c.Level == id; });
    }
};

}  // namespace game
