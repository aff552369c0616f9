/*
 * Gives each source of gold or energy its report label and its two flags from one constant table.
 * DescribeSource searches the rows from the top and answers a shared fallback for a value that has
 * no row, so a lookup never fails. The table and the fallback live in static storage, so a caller
 * may hold on to the reference it gets.
 */
#include "game/data/resource_source.h"

#include <array>

namespace game {
namespace {

// The key is stored in the row itself, so rows are matched by value and their order need not
// follow the enum.
struct Entry {
    EResourceSource source;
    ResourceSourceInfo info;
};

using S = EResourceSource;
// The inner braces are positional: label, then video, then adjustment. A new enumerator needs a
// row here; without one the code still compiles and its changes are reported as "unknown source".
constexpr std::array kEntries = {
    Entry{S::NewPlayer, {"starting energy", false, true}},
    Entry{S::DailyGold, {"daily gold", false, true}},
    Entry{S::TimeRegen, {"time regeneration", false, false}},
    Entry{S::OfflineRegen, {"offline regeneration", false, false}},
    Entry{S::EnergyCap, {"cut to the energy cap", false, true}},
    Entry{S::HeroBought, {"hero bought", false, false}},
    Entry{S::MergeLevelUp, {"merge to a new hero level", false, false}},
    Entry{S::MergeBonus, {"merge bonus", false, false}},
    Entry{S::MaxLevelMerge, {"top-level merge", false, false}},
    Entry{S::FreeEnergyVideo, {"free-energy video", true, false}},
    Entry{S::FreeEnergy, {"free energy (no video)", false, false}},
    Entry{S::FreeGoldVideo, {"free-gold video", true, false}},
    Entry{S::WheelSpin, {"wheel spin", false, false}},
    Entry{S::WheelVideoSpin, {"wheel spin started by a video", true, false}},
    Entry{S::WheelVideoSegment, {"wheel video segment", true, false}},
    Entry{S::ReviewWheel, {"review wheel", false, false}},
    Entry{S::FortunePrice, {"fortune price", false, false}},
    Entry{S::FortunePrize, {"fortune prize", false, false}},
    Entry{S::FortunePrizeVideo, {"fortune prize (video)", true, false}},
    Entry{S::Research, {"research", false, false}},
    Entry{S::TaskReward, {"task reward", false, false}},
    Entry{S::SevenDayGoal, {"seven-day goal", false, false}},
    Entry{S::SignIn, {"sign-in", false, false}},
    Entry{S::Shop, {"shop", false, false}},
    Entry{S::TechnologyStudy, {"technology study", false, false}},
    Entry{S::TechnologyStudyVideo, {"technology study (video)", true, false}},
    Entry{S::LevelUpReward, {"level-up reward", false, false}},
    Entry{S::ItemPopup, {"item popup", false, false}},
    Entry{S::ItemPopupVideo, {"item popup (video)", true, false}},
    Entry{S::DailyBenefit, {"daily benefit", false, false}},
    Entry{S::IngotExchange, {"ingots exchanged", false, false}},
};

}  // namespace

const ResourceSourceInfo& DescribeSource(EResourceSource source) {
    // Static because a reference to it is returned; a plain local would be gone by the time the
    // caller read it.
    static constexpr ResourceSourceInfo kUnknown{"unknown source", false, false};
    for (const Entry& e : kEntries)
        if (e.source == source) return e.info;
    return kUnknown;
}

}  // namespace game
