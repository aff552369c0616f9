#pragma once
// One entry of the cash history: when, how much (money units, negative for a
// withdrawal) and why (an EGetMoneyType value).
#include <string>

#include "engine/io/json.h"

namespace game {

struct RedPocketRecord {
    std::string Time;  // local time "yyyy-MM-dd HH:mm:ss"
    float Rmb = 0;
    int RedPocketType = 0;
    ENGINE_FIELDS(Time, Rmb, RedPocketType)

    RedPocketRecord() = default;
    RedPocketRecord(std::string time, float amount, int type)
        : Time(std::move(time)), Rmb(amount), RedPocketType(type) {}
};

}  // namespace game
