#pragma once
// Layout of the phone lottery panel "ui_winPhone".
#include <string>

#include "engine/core/object.h"
#include "game/ui/ui_base.h"

namespace game {

UIBase* BuildWinPhoneView(engine::GameObject* parent, const std::string& name);

}  // namespace game
