#pragma once
// Layout of the seven-day goal panel: the panel builder of the panel catalogue.
#include <string>

#include "engine/core/object.h"
#include "game/ui/ui_base.h"

namespace game {

UIBase* BuildSevenGoalView(engine::GameObject* parent, const std::string& name);

}  // namespace game
