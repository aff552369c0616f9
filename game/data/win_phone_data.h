#pragma once
// Phone lottery state of the player record: chips, sign-ins and the draw pool round.
#include <string>
#include <vector>

#include "engine/io/json.h"

namespace game {

struct WinPhoneDrawCount {
    int Id = 0;     // a prize row's rewardIndex
    int Count = 0;  // times drawn in the current round
    ENGINE_FIELDS(Id, Count)
};

struct WinPhoneData {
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
};

}  // namespace game
