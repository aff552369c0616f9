/*
 * Tracks a seven-day sign-in cycle and one day's online-time rewards, both against the game clock.
 * Days are stored as date text, so the time of day does not count. Check rolls an expired or
 * future cycle over and should run before the day number or the list of signed days is relied on.
 * A sign-in then goes from CanSignToday to MarkSigned.
 */
#include "game/data/sign_data.h"

#include <algorithm>

#include "engine/sys/clock.h"
#include "engine/sys/log.h"
#include "game/data/data_hooks.h"
#include "game/data/player_data.h"
#include "game/foundation/game_time.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/sign_online_reward_tbl.h"

namespace game {
namespace {
constexpr const char* kDate = "yyyy-MM-dd";
}

void SignData::Init() {
    SetStartTime(GameTime::Now());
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
        return GameTime::Now().Date();
    }
    return start->Date();
}

int SignData::DaysSinceStart() const {
    return (GameTime::Now().Date() - GetStartTime()).Days();
}

// A cycle lasts while its age is 0 to 6 days: one started on 1 June still runs on 7 June and is
// replaced on 8 June, at age 7.
void SignData::Check() {
    int days = DaysSinceStart();
    if (days >= 7) {
        SetStartTime(GameTime::Now());
        SignTimeList.clear();
    } else if (days < 0) {
        // The cycle began under a clock set wrongly ahead (the game's time
        // never goes back otherwise): a new cycle starts today, and a day
        // already signed at or after today counts as today's sign-in.
        const bool signedAhead = !CanSignToday();
        SetStartTime(GameTime::Now());
        // Cleared only after CanSignToday has read the list, because older records keep their
        // signed days nowhere else.
        SignTimeList.clear();
        // This also pulls LastSignTime back to today. After a sign-in on 10 June and a clock
        // returned to 5 June, 6 June can be signed instead of waiting for 11 June.
        if (signedAhead) MarkSigned();
    }
}

void SignData::ResetDaily() {
    OnlineRewardGet.clear();
    OnlineTime = 0;
}

bool SignData::Signed() const {
    std::string today = GameTime::Now().ToString(kDate);
    return std::find(SignTimeList.begin(), SignTimeList.end(), today) != SignTimeList.end();
}

int SignData::GetCurDayNum() const {
    // The clamp keeps the day in 1..7 even when Check has not yet replaced an old or future cycle.
    return std::clamp(DaysSinceStart() + 1, 1, 7);
}

bool SignData::CanSignToday() const {
    if (Signed()) return false;
    engine::DateTime today = GameTime::Now().Date();
    std::vector<std::string> signedDays = SignTimeList;
    signedDays.push_back(LastSignTime);  // records from before it was kept have only the list
    for (const std::string& day : signedDays) {
        std::optional<engine::DateTime> date = engine::DateTime::Parse(day);
        if (date && date->Date() >= today) return false;
    }
    return true;
}

// Appends without looking for a duplicate, so CanSignToday must be asked first.
void SignData::MarkSigned() {
    std::string today = GameTime::Now().ToString(kDate);
    SignTimeList.push_back(today);
    LastSignTime = today;
}

bool SignData::IsCanSign(bool showTip, engine::DateTime /*time*/, const PlayerData& player) {
    if (player.SignData.CanSignToday()) return true;
    if (showTip) DataHooks::ShowTip("sign_haveSignToday");
    return false;
}

bool SignData::IsCanOnline(int index) const {
    auto table = TableManager::GetTable<SignOnlineRewardTbl>();
    if (!table || index < 0 || index >= static_cast<int>(table->list.size())) return false;
    const SignOnlineRewardConfig& row = table->list[static_cast<size_t>(index)];
    // Minutes are whole: 299 seconds count as 4, so a 5-minute step opens at 300. Claims are
    // matched by the row's min, not its index.
    return OnlineMinute() >= row.min && std::find(OnlineRewardGet.begin(), OnlineRewardGet.end(),
                                                  row.min) == OnlineRewardGet.end();
}

bool SignData::IsCanOnline() const {
    auto table = TableManager::GetTable<SignOnlineRewardTbl>();
    if (!table) return false;
    for (int i = 0; i < static_cast<int>(table->list.size()); ++i)
        if (IsCanOnline(i)) return true;
    return false;
}

}  // namespace game
