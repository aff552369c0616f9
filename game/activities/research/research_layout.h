#pragma once
// Layout of "ui_research": the panel builder of the panel catalogue.
#include <string>

#include "engine/core/object.h"
#include "game/ui/ui_base.h"

namespace game {

UIBase* BuildResearchView(engine::GameObject* parent, const std::string& name);

}  // namespace game
