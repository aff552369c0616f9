#pragma once
// Layout of "ui_technology": the panel builder of the panel catalogue.
#include <string>

#include "engine/core/object.h"
#include "game/ui/ui_base.h"

namespace game {

UIBase* BuildTechnologyView(engine::GameObject* parent, const std::string& name);

}  // namespace game
