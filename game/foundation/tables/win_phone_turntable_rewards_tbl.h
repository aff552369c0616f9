#pragma once
// Phone lottery wheel prizes, grouped by round; each round holds the board cells 0..7.
#include <map>
#include <string>
#include <vector>

#include "game/foundation/table_class.h"

namespace game {

struct WinPhoneData;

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
    // Whether the row's chips would reach their cap (MONEY: RMBChipMax; the other
    // chips: huaWeiChipMax, less the chips of the sign-ins made).
    static bool ChipIsFull(const WinPhoneTurntableRewardsConfig& row, const WinPhoneData& data);
    // The current round's rows neither full nor used up, each under the running
    // total of the weights up to it (the draw takes the first key >= its roll).
    std::map<int, const WinPhoneTurntableRewardsConfig*> TurntableRewardKeys(const WinPhoneData& data);
    // One prize of the current round by weight among the rows neither full nor
    // used up; nullptr when there is none.
    const WinPhoneTurntableRewardsConfig* RandomTurntableReward(const WinPhoneData& data);
    // The current round's first MONEY row, the prize when nothing else is left.
    const WinPhoneTurntableRewardsConfig* FallbackReward(const WinPhoneData& data);
    // Moves the pool to the next round once every limited row of the current
    // one has been drawn to its limit; true when it moved.
    bool UpdateTurntableRewardPoolRound(WinPhoneData& data);
    // The current round's rows in cell order (empty for an unknown round).
    const std::vector<const WinPhoneTurntableRewardsConfig*>& RoundRows(int round);

    // from + a draw in [0, to - from + 1): both ends included.
    static int RandomRange(int from, int to);

private:
    std::map<int, std::vector<const WinPhoneTurntableRewardsConfig*>> TurntableRewardsMap;
    bool _mapBuilt = false;
};

}  // namespace game
