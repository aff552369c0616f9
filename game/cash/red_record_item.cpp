/*
 * Fills a cash history row from one record, choosing the amount's format by whether its type is
 * one of three withdrawal types.
 */
#include "game/cash/red_record_item.h"

#include <string>

#include "game/rewards/reward_support.h"

namespace game {

void RedRecordItem::BindValue(const RedPocketRecord& record) {
    bool withdrawal = record.RedPocketType == static_cast<int>(EGetMoneyType::WithDraw) ||
                      record.RedPocketType == static_cast<int>(EGetMoneyType::WithDrawNewPlayer) ||
                      record.RedPocketType == static_cast<int>(EGetMoneyType::DailyBenifit);
    // Records keep money units; the row shows yuan.
    if (Money)
        Money->text =
            rewards::TextFormat(withdrawal ? "money_rule" : "qrmb_10", {record.Rmb / 10000.f});
    if (Time) Time->text = record.Time;
    if (Type) {
        // Keeps the text before the first comma; without a comma, find returns npos and the whole
        // text stays.
        std::string text = rewards::Text("redRecord_" + std::to_string(record.RedPocketType));
        Type->text = text.substr(0, text.find(','));
    }
}

}  // namespace game
