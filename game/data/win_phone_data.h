#pragma once
// Phone lottery state of the player record: chips, sign-ins and the draw pool round.
#include <string>
#include <vector>

#include "engine/io/json.h"

namespace game {

struct WinPhoneTurntableRewardsConfig;

struct WinPhoneDrawCount {
    int Id = 0;     // a prize row's rewardIndex
    int Count = 0;  // times drawn in the current round
    ENGINE_FIELDS(Id, Count)
};

struct WinPhoneData {
    // Every chip counter stops here, one short of the 100 an exchange shows.
    static constexpr int ChipCap = 99;

    std::string LastSignTime;  // "yyyy-MM-dd HH:mm:ss" of the last chip sign-in
    int HasSignCount = 0;
    int PlayCount = 0;
    int PhoneChipCount1 = 0;
    int PhoneChipCount2 = 0;
    int HFChipCount1 = 0;
    int HFChipCount2 = 0;
    int JDChipCount1 = 0;
    int JDChipCount2 = 0;
    int AIRChipCount = 0;
    int RMBChipCount = 0;
    int CurrentRound = 0;
    std::vector<WinPhoneDrawCount> DrawCountList;
    ENGINE_FIELDS(LastSignTime, HasSignCount, PlayCount, PhoneChipCount1, PhoneChipCount2,
                  HFChipCount1, HFChipCount2, JDChipCount1, JDChipCount2, AIRChipCount,
                  RMBChipCount, CurrentRound, DrawCountList)

    // A new player's state: round 1, no draws, the last sign-in one day ago.
    void Init();

    // The counter of a chip type 1..8 (the constants of WinPhoneMiscTbl); nullptr
    // for any other type.
    int* ChipCounter(int rewardType);
    int ChipCount(int rewardType) const;

    // Draws left today: the player record's WinPhoneTurnCount (level is not used).
    int GetRemainPlayCount(int level = 0) const;
    // A chip sign-in is due today, otherwise draws are left (level is not used).
    bool HasRedPoint(int level = 0) const;
    // A chip sign-in: the time, the count and phone chips (capped).
    void Sign(int chips);
    // Records a drawn prize: the draw, its chips (capped) and its count in this round.
    void DoPlay(const WinPhoneTurntableRewardsConfig& reward);
    // Adds amount to the draw count of prize row id in this round.
    void ChangeWinPhoneDrawCount(int id, int amount);
    // Times prize row id was drawn in this round.
    int DrawCount(int id) const;
    // Moves the pool to the next round; false at the last round.
    bool UpdateRewardPool();
};

}  // namespace game
