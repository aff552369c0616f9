#pragma once
// Layout of the prize wheel panel "ui_roulette".
#include <string>

#include "engine/core/object.h"
#include "game/ui/ui_base.h"

namespace game {

UIBase* BuildRouletteView(engine::GameObject* parent, const std::string& name);

}  // namespace game
