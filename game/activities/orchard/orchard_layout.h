#pragma once
// Layout of the orchard: tree rows, seven bubbles, the help sheet.
#include <string>

#include "engine/core/object.h"

namespace game {

class UIBase;

UIBase* BuildBonusView(engine::GameObject* parent, const std::string& name);  // "ui_bonus"

}  // namespace game
