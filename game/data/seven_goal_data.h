#pragma once
// Seven-day goals: day-numbered goals counted from the record's creation day, their
// progress by event kind, and the prize ladder unlocked by the overall score.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/json.h"

namespace game {

// Goal kinds (stored as ints in the table and the record).
struct SevenGoalType {
    static constexpr int Ad = 1;
    static constexpr int MaxLevel = 2;
    static constexpr int WinPhoneSign = 3;
    static constexpr int Roulette = 4;
    static constexpr int DropRedPocket = 5;
    static constexpr int Sign = 6;
    static constexpr int Compose = 7;
    static constexpr int Enemy = 8;
    static constexpr int Level = 9;
    static constexpr int DH = 10;
    static constexpr int Money = 11;
};

struct SevenGoalItemData {
    int Day = 0;
    int Type = 0;
    int CurrentProgress = 0;  // not capped
    int MaxProgress = 0;      // copied from the table
    int Status = 0;           // 0 in progress, 1 claimable, 2 claimed
    ENGINE_FIELDS(Day, Type, CurrentProgress, MaxProgress, Status)

    void CheckStatus() {
        if (CurrentProgress >= MaxProgress && Status == 0) Status = 1;
    }
};

// A seven-day prize entry: 0 locked, 1 unlocked by the overall score, higher states
// belong to the seven-day panel.
struct WithDrawInfo {
    int Id = 0;
    int Status = 0;
    ENGINE_FIELDS(Id, Status)

    WithDrawInfo() = default;
    WithDrawInfo(int id, int status) : Id(id), Status(status) {}
};

struct SevenGoalData {
    bool IsEnd = false;
    std::string StartTime;  // "yyyy-MM-dd", day 1
    int LastDay = 0;
    int CurrentProgress = 0;  // overall score of claimed goals
    std::vector<SevenGoalItemData> Goals;
    std::vector<WithDrawInfo> WithDraws;
    ENGINE_FIELDS(IsEnd, StartTime, LastDay, CurrentProgress, Goals, WithDraws)

    // A new player's goals, starting today.
    void Init();
    // Day number since StartTime (1 = the start day); -1 once 366 or more days passed
    // (and IsEnd is set), or when StartTime is not a date.
    int NowDay();
    // Brings the goals in line with the table: new rows get goals, changed targets
    // re-rate statuses, goals of removed rows go.
    void CheckTask(int lv);
    // Advances the goals of that kind (MaxLevel: every day; others: up to today).
    // The caller saves.
    void AddTaskProgress(int taskType, int progress);
    SevenGoalItemData* GetByDayType(int type, int day);
    const SevenGoalItemData* GetByDayType(int type, int day) const;
    // CurrentProgress of the goal; 0 (logged) when there is no such goal.
    int GetTaskProgress(int taskType, int day) const;
    // Whole seconds until StartTime + 7 days (negative once passed).
    int64_t CountDownTime() const;
    // Unlocks every prize whose score the overall progress has reached.
    void CheckWithDrawStatus();
    WithDrawInfo* GetWithDrawInfo(int id);
};

}  // namespace game
