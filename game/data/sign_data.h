#pragma once
// Daily sign-in state of the player record: the seven-day cycle and today's online
// steps.
#include <string>
#include <vector>

#include "engine/io/json.h"
#include "engine/sys/date_time.h"

namespace game {

struct PlayerData;

struct SignData {
    std::string StartTime;                  // "yyyy-MM-dd": first day of the cycle
    std::vector<std::string> SignTimeList;  // "yyyy-MM-dd" days signed in this cycle
    std::vector<int> OnlineRewardGet;       // `min` of the online steps claimed today
    float OnlineTime = 0;                   // seconds played today for the online steps
    // "yyyy-MM-dd": the latest day ever signed. A clock set back to or before it
    // signs nothing, so no calendar day is signed twice by moving the clock.
    std::string LastSignTime;
    ENGINE_FIELDS(StartTime, SignTimeList, OnlineRewardGet, OnlineTime, LastSignTime)

    // A new player's cycle: starting today, nothing signed or claimed.
    void Init();
    void SetStartTime(engine::DateTime time);
    // The cycle start; today when the stored text is not a date.
    engine::DateTime GetStartTime() const;
    // Starts a new cycle today when the current one is seven or more days old,
    // or when the clock is before its first day.
    void Check();
    void ResetDaily();
    void UpdateTime(float deltaTime) { OnlineTime += deltaTime; }
    long OnlineMinute() const { return static_cast<long>(OnlineTime / 60); }
    bool Signed() const;
    // Day of the cycle, 1..7.
    int GetCurDayNum() const;
    // Today can be signed: not signed yet, and later than every day signed before.
    bool CanSignToday() const;
    // Records today as signed (the caller grants and saves).
    void MarkSigned();
    // The player's sign-in can be done today; when not and showTip is set, the
    // tip "sign_haveSignToday". The time is not used (today is the clock's).
    static bool IsCanSign(bool showTip, engine::DateTime time, const PlayerData& player);
    // The online step at that row of the step table can be claimed: enough
    // minutes today and not claimed yet.
    bool IsCanOnline(int index) const;
    // Some step can be claimed.
    bool IsCanOnline() const;

private:
    int DaysSinceStart() const;
};

}  // namespace game
