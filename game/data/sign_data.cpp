#include "game/data/sign_data.h"

#include <algorithm>

#include "engine/sys/clock.h"
#include "engine/sys/log.h"

namespace game {
namespace {
constexpr const char* kDate = "yyyy-MM-dd";
}

void SignData::Init() {
    SetStartTime(engine::Clock::Now());
    SignTimeList.clear();
    OnlineRewardGet.clear();
    OnlineTime = 0;
}

void SignData::SetStartTime(engine::DateTime time) {
    StartTime = time.ToString(kDate);
}

engine::DateTime SignData::GetStartTime() const {
    std::optional<engine::DateTime> start = engine::DateTime::Parse(StartTime);
    if (!start) {
        engine::Log::Error("SignData: unreadable StartTime \"" + StartTime + "\", using today");
        return engine::Clock::Now().Date();
    }
    return start->Date();
}

int SignData::DaysSinceStart() const {
    return (engine::Clock::Now().Date() - GetStartTime()).Days();
}

void SignData::Check() {
    if (DaysSinceStart() >= 7) {
        SetStartTime(engine::Clock::Now());
        SignTimeList.clear();
    }
}

void SignData::ResetDaily() {
    OnlineRewardGet.clear();
    OnlineTime = 0;
}

bool SignData::Signed() const {
    std::string today = engine::Clock::Now().ToString(kDate);
    return std::find(SignTimeList.begin(), SignTimeList.end(), today) != SignTimeList.end();
}

int SignData::GetCurDayNum() const {
    return std::min(DaysSinceStart() + 1, 7);
}

}  // namespace game
