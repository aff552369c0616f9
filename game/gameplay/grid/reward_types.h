#pragma once
// The reward notice and item popup kinds live with the reward popups.
#include "game/rewards/reward_types.h"
