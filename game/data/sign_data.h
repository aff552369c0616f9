#pragma once
// Daily sign-in state of the player record: the seven-day cycle and today's online
// steps.
#include <string>
#include <vector>

#include "engine/io/json.h"
#include "engine/sys/date_time.h"

namespace game {

struct SignData {
    std::string StartTime;                  // "yyyy-MM-dd": first day of the cycle
    std::vector<std::string> SignTimeList;  // "yyyy-MM-dd" days signed in this cycle
    std::vector<int> OnlineRewardGet;       // `min` of the online steps claimed today
    float OnlineTime = 0;                   // seconds played today for the online steps
    ENGINE_FIELDS(StartTime, SignTimeList, OnlineRewardGet, OnlineTime)

    // A new player's cycle: starting today, nothing signed or claimed.
    void Init();
    void SetStartTime(engine::DateTime time);
    // The cycle start; today when the stored text is not a date.
    engine::DateTime GetStartTime() const;
    // Starts a new cycle when the current one is seven or more days old.
    void Check();
    void ResetDaily();
    void UpdateTime(float deltaTime) { OnlineTime += deltaTime; }
    long OnlineMinute() const { return static_cast<long>(OnlineTime / 60); }
    bool Signed() const;
    // Day of the cycle, 1..7.
    int GetCurDayNum() const;

private:
    int DaysSinceStart() const;
};

}  // namespace game
