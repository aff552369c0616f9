#include "game/data/win_phone_data.h"

#include "engine/sys/clock.h"

namespace game {

void WinPhoneData::Init() {
    CurrentRound = 1;
    DrawCountList.clear();
    LastSignTime = engine::Clock::Now().AddDays(-1).ToString("yyyy-MM-dd HH:mm:ss");
}

}  // namespace game
