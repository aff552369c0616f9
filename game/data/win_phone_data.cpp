/*
 * Keeps a player's chip counts, sign-in time and the draw tallies of the current round, all in
 * memory: nothing here saves the record. DoPlay raises one capped counter through ChipCounter and
 * one tally in DrawCountList, and UpdateRewardPool empties the tallies when the round advances.
 * The turns left are read from DataManager's player record and are not lowered here.
 */
#include "game/data/win_phone_data.h"

#include <algorithm>

#include "engine/sys/clock.h"
#include "game/data/data_manager.h"
#include "game/foundation/game_time.h"
#include "game/foundation/tables/win_phone_misc_tbl.h"
#include "game/foundation/tables/win_phone_turntable_rewards_tbl.h"
#include "game/foundation/utils.h"

namespace game {

void WinPhoneData::Init() {
    CurrentRound = 1;
    DrawCountList.clear();
    // Dated yesterday so that a new player does not count as signed in today.
    LastSignTime = GameTime::Now().AddDays(-1).ToString("yyyy-MM-dd HH:mm:ss");
}

int* WinPhoneData::ChipCounter(int rewardType) {
    switch (rewardType) {
        case WinPhoneMiscTbl::PHONE_CHIP_1: return &PhoneChipCount1;
        case WinPhoneMiscTbl::JD_CHIP_50: return &JDChipCount1;
        case WinPhoneMiscTbl::JD_CHIP_100: return &JDChipCount2;
        case WinPhoneMiscTbl::MONEY: return &RMBChipCount;
        case WinPhoneMiscTbl::HF_CHIP_50: return &HFChipCount1;
        case WinPhoneMiscTbl::HF_CHIP_100: return &HFChipCount2;
        case WinPhoneMiscTbl::AIR_CHIP: return &AIRChipCount;
        case WinPhoneMiscTbl::PHONE_CHIP_2: return &PhoneChipCount2;
        default: return nullptr;
    }
}

int WinPhoneData::ChipCount(int rewardType) const {
    // The cast only reuses the switch above; the counter is read, never written.
    const int* counter = const_cast<WinPhoneData*>(this)->ChipCounter(rewardType);
    return counter ? *counter : 0;
}

int WinPhoneData::GetRemainPlayCount(int) const {
    auto* data = DataManager::Instance();
    return data ? data->PlayerData().WinPhoneTurnCount : 0;
}

bool WinPhoneData::HasRedPoint(int level) const {
    auto last = engine::DateTime::Parse(LastSignTime);
    // A time that does not parse counts as a sign-in that is due.
    if (!last || TimeUtils::IsDailyFirst(last->Ticks)) return true;
    return GetRemainPlayCount(level) > 0;
}

void WinPhoneData::Sign(int chips) {
    LastSignTime = GameTime::Now().ToString("yyyy-MM-dd HH:mm:ss");
    HasSignCount += 1;
    // Chips above the cap are lost: 97 + 5 is stored as 99.
    PhoneChipCount1 = std::min(PhoneChipCount1 + chips, ChipCap);
}

void WinPhoneData::DoPlay(const WinPhoneTurntableRewardsConfig& reward) {
    PlayCount += 1;
    // A reward type without a counter adds no chips, but the draw is still counted.
    if (int* counter = ChipCounter(reward.rewardType))
        *counter = std::min(*counter + reward.count, ChipCap);
    ChangeWinPhoneDrawCount(reward.rewardIndex, 1);
}

void WinPhoneData::ChangeWinPhoneDrawCount(int id, int amount) {
    for (WinPhoneDrawCount& entry : DrawCountList)
        if (entry.Id == id) {
            entry.Count += amount;
            return;
        }
    DrawCountList.push_back({id, amount});
}

int WinPhoneData::DrawCount(int id) const {
    for (const WinPhoneDrawCount& entry : DrawCountList)
        if (entry.Id == id) return entry.Count;
    return 0;
}

bool WinPhoneData::UpdateRewardPool() {
    // Refused before anything changes, so the last round keeps its tallies.
    if (CurrentRound >= WinPhoneMiscTbl::MAX_ROUND) return false;
    CurrentRound += 1;
    DrawCountList.clear();
    return true;
}

}  // namespace game
