#pragma once
// The dividend pool's figures and its robot players, kept in the device record.
#include <string>
#include <vector>

#include "engine/io/json.h"
#include "game/foundation/tables/bonus_tbl.h"
#include "game/foundation/tables/robot_tbl.h"

namespace game {

struct RobotData;

struct BonusPlayerInfo {
    std::string NickName;
    std::string Photo;
    std::string TimeStr;  // joining time "HH:mm:ss"
    ENGINE_FIELDS(NickName, Photo, TimeStr)
};

struct BonusData {
    float YesterdayIncome = 0;
    float HistoryIncome = 0;
    float OneBuildingYesterdayIncome = 0;
    int BonusBuildingNum = 0;
    int TodayNewAddBonusBuildingNum = 0;
    int TodayCanAddBonusBuildingNum = 0;
    std::vector<BonusPlayerInfo> BonusPlayerInfos;  // today's first joiners, at most 5
    ENGINE_FIELDS(YesterdayIncome, HistoryIncome, OneBuildingYesterdayIncome, BonusBuildingNum,
                  TodayNewAddBonusBuildingNum, TodayCanAddBonusBuildingNum, BonusPlayerInfos)

    // The figures of the day's row (from the calendar's second day on) and today's room.
    void RefreshBonusData(int day, const BonusConfig* row);
    void CalTodayCanAddBuildingNum(int day) { TodayCanAddBonusBuildingNum = day * 100 - BonusBuildingNum; }
    // One more building while today has room; its joiner among the first five.
    void AddNewBonusBuilding(const RobotData& robot, const std::string& time);
};

struct RobotData {
    std::string Id;  // "robot_" + the robot table's id
    std::string NickName;
    std::string Photo;
    int Level = 0;     // 39 waiting, 40 joined
    std::string Parm;  // scheduled joining time "yyyy-MM-dd HH:mm:ss"; empty until scheduled
    ENGINE_FIELDS(Id, NickName, Photo, Level, Parm)

    // A waiting robot of a robot-table row.
    static RobotData FromConfig(const RobotConfig& config) {
        return {"robot_" + std::to_string(config.id), config.nickName, config.photo, 39, ""};
    }
    void ChangeRobotData(const RobotData& other) { *this = other; }
};

}  // namespace game
