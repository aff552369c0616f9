#pragma once
// The main hub. For now only the calls the grid and the battle make; the hub
// itself (counters, red points, flying packets, jumping money) fills this in.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>

#include "game/data/player_data.h"
#include "game/foundation/singleton_behaviour.h"

namespace game {

class MainPage : public SingletonBehaviour<MainPage> {
public:
    // A small red packet flies from start to the money counter; arrival runs
    // when it gets there (at once while the hub has no packets to fly).
    void GenerateFlyRed(glm::vec3 start, std::function<void()> arrival);
    // The jumping money text; adds the money itself only when add is true.
    void ShowJumpMoney(int64_t amount, EGetMoneyType type, bool add);
    // The stage label from the player record's GameLevel.
    void SetStageText();
};

}  // namespace game
