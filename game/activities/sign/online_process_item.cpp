/*
 * Draws the online-time steps and works out how far their bar is filled. BindValue takes up to
 * four table rows in order, fills the matching items and collects their minutes, which FillAmount
 * then turns into the bar's fill.
 */
#include "game/activities/sign/online_process_item.h"

#include <algorithm>
#include <string>

#include "game/activities/sign/sign_day_item.h"
#include "game/data/player_data.h"
#include "game/foundation/extension.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/sign_online_reward_tbl.h"
#include "game/rewards/reward_support.h"

namespace game {

float OnlineProcessItem::FillAmount(long minutes, const std::vector<int>& stepMinutes) {
    static constexpr float kMarks[] = {0.25f, 0.5f, 0.75f, 1.f};
    // There are only four marks, so further steps are ignored.
    const int steps = std::min(static_cast<int>(stepMinutes.size()), 4);
    if (steps == 0) return 0.f;
    int reached = -1;
    // Keeps the last step whose minutes are met, which is the furthest one only if the steps
    // ascend.
    for (int k = 0; k < steps; ++k)
        if (minutes >= stepMinutes[static_cast<size_t>(k)]) reached = k;
    auto m = static_cast<float>(minutes);
    // Must come before the code below, which reads the step after the reached one.
    if (reached == steps - 1) return kMarks[steps - 1];
    if (reached == -1) {
        int first = stepMinutes[0];
        // With a first step at 10 minutes, 5 minutes fill 0.125. A first step of 0 or less would
        // spoil the division.
        return first > 0 ? m / static_cast<float>(first) * kMarks[0] : 0.f;
    }
    auto from = static_cast<float>(stepMinutes[static_cast<size_t>(reached)]);
    auto to = static_cast<float>(stepMinutes[static_cast<size_t>(reached + 1)]);
    float between = to > from ? (m - from) / (to - from) : 0.f;
    // With steps at 10 and 30, 20 minutes are half the way, so the fill is 0.25 + 0.5 * 0.25 =
    // 0.375.
    return kMarks[reached] + between * (kMarks[reached + 1] - kMarks[reached]);
}

void OnlineProcessItem::BindValue(const PlayerData& player) {
    const SignData& sign = player.SignData;
    auto table = TableManager::GetTable<SignOnlineRewardTbl>();
    if (!table) return;
    std::vector<int> stepMinutes;
    for (size_t k = 0; k < table->list.size() && k < 4; ++k) {
        const SignOnlineRewardConfig& row = table->list[k];
        // Added before the item is checked, so a step without an item still counts for the bar.
        stepMinutes.push_back(row.min);
        if (k >= Items.size() || !Items[k]) continue;
        OnlineRewardItem* item = Items[k];
        if (item->Time) item->Time->text = std::to_string(row.min) + "分钟";
        if (item->Num) item->Num->text = SignRewardText(row.rewardType, row.rewardCount);
        rewards::SetUISprite(item->Icon, row.rewardIcon, false);
        // Claims are stored by the step's minutes, not its index, matching what SignView::CallBack
        // records.
        bool claimed = std::find(sign.OnlineRewardGet.begin(), sign.OnlineRewardGet.end(),
                                 row.min) != sign.OnlineRewardGet.end();
        if (item->Gou) item->Gou->SetActive(claimed);
        claimed ? Extension::SetGary(item->Icon) : Extension::SetNormal(item->Icon);
    }
    if (OnlineProcess) OnlineProcess->fillAmount = FillAmount(sign.OnlineMinute(), stepMinutes);
}

}  // namespace game
