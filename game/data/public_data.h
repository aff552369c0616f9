#pragma once
// The device-wide record: the dividend pool and its robots, saved beside the player
// record under its own key.
#include <string>
#include <vector>

#include "engine/io/json.h"
#include "game/data/bonus_data.h"

namespace game {

struct PublicData {
    std::vector<RobotData> BonusRobotKeyList;  // scheduled to join, not yet joined
    std::vector<std::string> TimerMap;         // "yyyy-MM-dd" days whose 12:00 run is done
    game::BonusData BonusData;
    std::vector<RobotData> RobotKeyList;  // every robot of the device
    int BonusRandomSeed = 2020;
    ENGINE_FIELDS(BonusRobotKeyList, TimerMap, BonusData, RobotKeyList, BonusRandomSeed)

    static PublicData CreatePublicData() { return PublicData{}; }
    // Per-frame hook; the device record has no timers.
    void UpdateTime(float) {}
};

}  // namespace game
