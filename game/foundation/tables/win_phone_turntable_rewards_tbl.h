#pragma once
// Phone lottery wheel prizes, grouped by round; each round holds the board cells 0..7.
#include <map>
#include <string>
#include <vector>

#include "engine/sys/log.h"
#include "game/foundation/table_class.h"
#include "game/foundation/tables/win_phone_misc_tbl.h"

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
    // Cells of the lottery board; a row's rewardIndex names one of them.
    static constexpr int CellCount = 8;

    // Whether the row's rewardIndex names a cell of the board. A row that does
    // not (a bad table) is never drawn: the board could not stop on it.
    static bool OnTheBoard(const WinPhoneTurntableRewardsConfig& row) {
        return row.rewardIndex >= 0 && row.rewardIndex < CellCount;
    }

    // Round -> its rows in table order, built on first use; raises MAX_ROUND of
    // WinPhoneMiscTbl to the highest round found.
    const std::map<int, std::vector<const WinPhoneTurntableRewardsConfig*>>&
    GetTurntableRewardsMap();
    // The draw reads the player's lottery state (the record's WinPhoneData, which
    // lives above the tables): State has ChipCount(rewardType), HasSignCount,
    // CurrentRound, DrawCount(rewardIndex), DrawCountList (entries with an Id) and
    // UpdateRewardPool().

    // Whether the row's chips would reach their cap (MONEY: RMBChipMax; the other
    // chips: huaWeiChipMax, less the chips of the sign-ins made).
    template <class State>
    static bool ChipIsFull(const WinPhoneTurntableRewardsConfig& row, const State& data) {
        return ChipsAtCap(row, data.ChipCount(row.rewardType), data.HasSignCount);
    }
    // The same for a row given the chips of its kind held and the sign-ins made.
    static bool ChipsAtCap(const WinPhoneTurntableRewardsConfig& row, int heldChips, int signCount);

    // The current round's rows neither full nor used up, each under the running
    // total of the weights up to it (the draw takes the first key >= its roll).
    template <class State>
    std::map<int, const WinPhoneTurntableRewardsConfig*> TurntableRewardKeys(const State& data) {
        // Rows laid end to end by weight: each key is the running total up to its row.
        // A row whose key is already taken (weight 0) takes the place of the one there.
        std::map<int, const WinPhoneTurntableRewardsConfig*> byKey;
        for (const WinPhoneTurntableRewardsConfig* row : RoundRows(data.CurrentRound)) {
            if (!OnTheBoard(*row)) {
                engine::Log::ErrorFormat("phone lottery: row of round {0} with rewardIndex {1} skipped",
                                         row->round, row->rewardIndex);
                continue;
            }
            if (ChipIsFull(*row, data)) continue;
            int drawn = data.DrawCount(row->rewardIndex);
            if (row->maxDrawCount >= 0 && drawn >= row->maxDrawCount) continue;
            int key = (byKey.empty() ? 0 : byKey.rbegin()->first) + row->weight;
            byKey[key] = row;
        }
        return byKey;
    }
    // One prize of the current round by weight among the rows neither full nor
    // used up; nullptr when there is none.
    template <class State>
    const WinPhoneTurntableRewardsConfig* RandomTurntableReward(const State& data) {
        return DrawByKey(TurntableRewardKeys(data));
    }
    // The current round's first MONEY row, the prize when nothing else is left.
    template <class State>
    const WinPhoneTurntableRewardsConfig* FallbackReward(const State& data) {
        for (const WinPhoneTurntableRewardsConfig* row : RoundRows(data.CurrentRound))
            if (row->rewardType == WinPhoneMiscTbl::MONEY && OnTheBoard(*row)) return row;
        return nullptr;
    }
    // Moves the pool to the next round once every limited row of the current
    // one has been drawn to its limit; true when it moved.
    template <class State>
    bool UpdateTurntableRewardPoolRound(State& data) {
        GetTurntableRewardsMap();  // settles MAX_ROUND
        if (data.CurrentRound >= WinPhoneMiscTbl::MAX_ROUND || data.DrawCountList.empty())
            return false;
        for (const WinPhoneTurntableRewardsConfig* row : RoundRows(data.CurrentRound)) {
            if (row->maxDrawCount == 0 || !OnTheBoard(*row) || ChipIsFull(*row, data)) continue;
            // A row without a limit counts as used up once it has been drawn.
            int drawn = data.DrawCount(row->rewardIndex);
            bool seen = false;
            for (const auto& entry : data.DrawCountList) seen |= entry.Id == row->rewardIndex;
            if (!seen || drawn < row->maxDrawCount) return false;
        }
        return data.UpdateRewardPool();
    }
    // The current round's rows in cell order (empty for an unknown round).
    const std::vector<const WinPhoneTurntableRewardsConfig*>& RoundRows(int round);

    // from + a draw in [0, to - from + 1): both ends included.
    static int RandomRange(int from, int to);
    // The row under the first key >= a roll over [0, last key]; nullptr when empty.
    static const WinPhoneTurntableRewardsConfig* DrawByKey(
        const std::map<int, const WinPhoneTurntableRewardsConfig*>& byKey);

private:
    std::map<int, std::vector<const WinPhoneTurntableRewardsConfig*>> TurntableRewardsMap;
    bool _mapBuilt = false;
};

}  // namespace game
