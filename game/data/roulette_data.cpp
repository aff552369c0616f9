#include "game/data/roulette_data.h"

#include "engine/sys/clock.h"

namespace game {

RouletteData::RouletteData() {
    LastResetHour = PeriodStart(engine::Clock::Now().Hour());
}

int RouletteData::PeriodStart(int hour) const {
    int start = 0;
    for (int h : Hours)
        if (h <= hour) start = h;
    return start;
}

}  // namespace game
