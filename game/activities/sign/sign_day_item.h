#pragma once
// One day of the sign-in calendar: its numeral, reward, and whether it was
// signed (a check mark, greyed) or is today (highlighted).
#include <cstdint>
#include <string>

#include "engine/ui/widgets.h"
#include "game/foundation/tables/sign_tbl.h"
#include "game/ui/ui_base.h"

namespace game {

struct PlayerData;

class SignDayItem : public UIItemBase {
public:
    engine::Text* DayNum = nullptr;
    engine::GameObject* SelectBg = nullptr;
    engine::Text* DayReward = nullptr;
    engine::Image* Icon = nullptr;
    engine::Image* Bg = nullptr;
    engine::GameObject* Gou = nullptr;

    void BindValue(const SignConfig& row, const PlayerData& player, int day);
    // "一" .. "七" for days 1..7; "一" for any other number.
    static const char* ConvertDayNum(int day);
};

// A sign-in or online reward's amount as shown: cash as yuan (diamonds under
// review), other kinds as their count.
std::string SignRewardText(int rewardType, int64_t count);

}  // namespace game
