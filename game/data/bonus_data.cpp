/*
 * Rolls the pool's figures over to a new day and adds buildings to it while the day's room lasts.
 */
#include "game/data/bonus_data.h"

namespace game {

void BonusData::RefreshBonusData(int day, const BonusConfig* row) {
    if (day >= 2 && row) {
        YesterdayIncome = row->todayAdIncome;
        HistoryIncome = row->totalAdIncome;
        OneBuildingYesterdayIncome = row->dailyEachOneBonus;
        TodayNewAddBonusBuildingNum = 0;
        BonusPlayerInfos.clear();
    }
    // Runs on the first day too. Room is 100 per day less the buildings held: day 3 with 250
    // buildings leaves 50.
    CalTodayCanAddBuildingNum(day);
}

void BonusData::AddNewBonusBuilding(const RobotData& robot, const std::string& time) {
    if (TodayCanAddBonusBuildingNum < 1) return;
    BonusBuildingNum += 1;
    TodayNewAddBonusBuildingNum += 1;
    TodayCanAddBonusBuildingNum -= 1;
    if (BonusPlayerInfos.size() < 5) {
        size_t space = time.find(' ');
        BonusPlayerInfos.push_back(
            {robot.NickName, robot.Photo, space == std::string::npos ? time : time.substr(space + 1)});
    }
}

}  // namespace game
