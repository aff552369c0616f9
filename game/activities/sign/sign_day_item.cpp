/*
 * Draws one day of the sign-in calendar as signed, today or neither, and turns reward amounts into
 * text for the days and the online steps.
 */
#include "game/activities/sign/sign_day_item.h"

#include <algorithm>
#include <string>

#include "game/data/cash_text.h"
#include "game/data/player_data.h"
#include "game/foundation/extension.h"
#include "game/rewards/reward_support.h"

namespace game {

std::string SignRewardText(int rewardType, int64_t count) {
    bool cash = rewardType == SignTbl::RewardType_Money || rewardType == SignTbl::RewardType_AuditMoney;
    return cash ? CashText(count) : std::to_string(count);
}

const char* SignDayItem::ConvertDayNum(int day) {
    static constexpr const char* kNumerals[] = {"一", "二", "三", "四", "五", "六", "七"};
    return day >= 2 && day <= 7 ? kNumerals[day - 1] : kNumerals[0];
}

void SignDayItem::BindValue(const SignConfig& row, const PlayerData& player, int day) {
    const SignData& sign = player.SignData;
    if (DayNum) DayNum->text = ConvertDayNum(day);
    // Day 1 is the start date itself and day 3 is two days later. The format must match the
    // entries of SignTimeList, since the two are compared as text.
    std::string date = sign.GetStartTime().AddDays(day - 1).ToString("yyyy-MM-dd");
    if (DayReward) DayReward->text = SignRewardText(row.rewardType, row.rewardCount);
    rewards::SetUISprite(Icon, row.rewardIcon, false);

    bool signedDay = std::find(sign.SignTimeList.begin(), sign.SignTimeList.end(), date) !=
                     sign.SignTimeList.end();
    // Returns early, so a day already signed never gets today's highlight.
    if (signedDay) {
        Extension::Show(Gou);
        Extension::Hide(SelectBg);
        Extension::Show(Bg);
        Extension::SetGary(Bg);
        Extension::SetGary(Icon);
        return;
    }
    // Undoes the grey and the check mark that an earlier bind may have left on this item.
    Extension::SetNormal(Bg);
    Extension::SetNormal(Icon);
    Extension::Hide(Gou);
    bool today = day == sign.GetCurDayNum();
    // The two backgrounds take turns: today shows SelectBg, other unsigned days show Bg.
    if (SelectBg) SelectBg->SetActive(today);
    if (Bg) Bg->gameObject()->SetActive(!today);
}

}  // namespace game
