#pragma once
// Where a change of energy or of gold comes from or goes to. Every change of
// PlayerData::Energy and PlayerData::Gold names one (DataHooks::EnergyChanged,
// GoldChanged), so that the economy figures of a run can say what paid for the
// heroes bought and what the gold went on; nothing persists it.
namespace game {

enum class EResourceSource {
    NewPlayer = 1,      // a new record's starting energy
    DailyGold,          // a new record's starting gold and the daily reset of gold
    TimeRegen,          // energy regenerating while the merge grid runs
    OfflineRegen,       // energy regenerated while the game was closed
    EnergyCap,          // energy above the cap cut back to it at the load
    HeroBought,         // a hero bought on the merge grid
    MergeLevelUp,       // a merge reaching a new highest hero level
    MergeBonus,         // the chance of energy of a merge
    MaxLevelMerge,      // a merge of two heroes of the top level
    FreeEnergyVideo,    // the free-energy popup's video
    FreeEnergy,         // the free-energy popup when it asks for no video
    FreeGoldVideo,      // the free-gold popup's video
    WheelSpin,          // a free spin of the wheel
    WheelVideoSpin,     // a spin of the wheel started by a video
    WheelVideoSegment,  // a wheel segment that pays behind a video
    ReviewWheel,        // the store-review wheel, paid with money
    FortunePrice,       // the gold a fortune costs
    FortunePrize,       // a fortune's prize when no video was watched
    FortunePrizeVideo,  // a fortune's prize after a video (its start or the doubling)
    Research,           // a research level bought
    TaskReward,         // a task's reward
    SevenDayGoal,       // a seven-day goal's reward
    SignIn,             // the daily sign-in
    Shop,               // a shop purchase
    TechnologyStudy,    // a finished technology study that needed no video
    TechnologyStudyVideo,  // a finished technology study started by a video
    LevelUpReward,      // a player level-up reward
    ItemPopup,          // the item-list popup without a video
    ItemPopupVideo,     // the item-list popup behind a video
    DailyBenefit,       // the daily benefits' energy button
    IngotExchange,      // ingots exchanged for gold at the ingot box (store-review build)
};

struct ResourceSourceInfo {
    const char* label;  // for the report's page
    bool video;         // the player had to watch a rewarded video for the grant
    bool adjustment;    // sets or cuts the balance rather than paying or spending
};

const ResourceSourceInfo& DescribeSource(EResourceSource source);

}  // namespace game
