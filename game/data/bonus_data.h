#pragma once
// The dividend pool's figures and its robot players, kept in the device record.
#include <string>
#include <vector>

#include "engine/io/json.h"

namespace game {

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
};

struct RobotData {
    std::string Id;  // "robot_" + the robot table's id
    std::string NickName;
    std::string Photo;
    int Level = 0;     // 39 waiting, 40 joined
    std::string Parm;  // scheduled joining time "yyyy-MM-dd HH:mm:ss"; empty until scheduled
    ENGINE_FIELDS(Id, NickName, Photo, Level, Parm)
};

}  // namespace game
