#pragma once
// What one goal row shows, built fresh for every display, and the snapshot of
// the overall progress towards the seven-day prize taken on entry.
#include <string>

namespace game {

struct SevenGoalItemData;
struct SevenGoalConfig;
struct SevenGoalWithDrawItemConfig;

struct SevenGoalItemContent {
    int day = 0;
    int status = 0;  // the goal record's Status
    int goal = 0;    // points the claim adds to the overall progress
    int type = 0;    // SevenGoalType
    float money = 0;
    std::string desc;  // with every "x" replaced by the target
    std::string icon;
    int rewardType = 0;
    std::string rewardName;
    int currentProgress = 0;  // capped at the target
    int maxProgress = 0;
    int sort = 0;  // 1 claimable, 2 in progress, 3 claimed

    SevenGoalItemContent(const SevenGoalItemData& record, const SevenGoalConfig& config);
};

struct SevenDraw {
    int id = 0;
    float Rmb = 0;        // yuan shown
    float actualRmb = 0;  // yuan paid
    int currentProgress = 0;
    int maxProgress = 0;
    int status = 0;  // of the prize's WithDrawInfo

    SevenDraw() = default;
    SevenDraw(int current, int prizeStatus, const SevenGoalWithDrawItemConfig& prize);
};

}  // namespace game
