#pragma once
// Layout of the sign-in panel: the panel builder of the panel catalogue.
#include <string>

#include "engine/core/object.h"
#include "game/ui/ui_base.h"

namespace game {

UIBase* BuildSignView(engine::GameObject* parent, const std::string& name);

}  // namespace game
