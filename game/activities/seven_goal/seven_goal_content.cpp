/*
 * Combines a saved goal record with its table row into the values a goal row displays, and does
 * the same for the overall prize. Both constructors copy what they need, so the results do not
 * depend on the record or row afterwards.
 */
#include "game/activities/seven_goal/seven_goal_content.h"

#include <algorithm>

#include "game/data/seven_goal_data.h"
#include "game/foundation/tables/seven_goal_tbl.h"
#include "game/foundation/tables/seven_goal_with_draw_item_tbl.h"

namespace game {

SevenGoalItemContent::SevenGoalItemContent(const SevenGoalItemData& record,
                                           const SevenGoalConfig& config)
    : day(record.Day),
      status(record.Status),
      goal(config.score),
      type(config.type),
      money(static_cast<float>(config.money)),
      icon(config.icon),
      rewardType(config.rewardtype),
      rewardName(config.rewardName),
      currentProgress(std::min(record.CurrentProgress, config.maxProgress)),
      maxProgress(config.maxProgress) {
    const std::string target = std::to_string(maxProgress);
    // With a target of 5, "Clear x levels" becomes "Clear 5 levels". Every lower-case x is
    // replaced, even inside a word.
    for (char c : config.desc) {
        if (c == 'x') {
            desc += target;
        } else {
            desc += c;
        }
    }
    // A status other than 0, 1 or 2 gives 0, which is below all the listed ranks.
    sort = status == 1 ? 1 : status == 0 ? 2 : status == 2 ? 3 : 0;
}

SevenDraw::SevenDraw(int current, int prizeStatus, const SevenGoalWithDrawItemConfig& prize)
    : id(prize.id),
      Rmb(prize.amount),
      actualRmb(prize.actualAmount),
      currentProgress(current),
      maxProgress(prize.maxProgress),
      status(prizeStatus) {}

}  // namespace game
