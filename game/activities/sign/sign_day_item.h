#pragma once
// One day of the sign-in calendar: its numeral, reward, and whether it was
// signed (a check mark, greyed) or is today (highlighted).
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

}  // namespace game
