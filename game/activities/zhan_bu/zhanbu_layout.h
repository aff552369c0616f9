#pragma once
// Layout of the fortune-telling panel "ui_zhanbu".
#include <string>

#include "engine/core/object.h"
#include "game/ui/ui_base.h"

namespace game {

UIBase* BuildZhanbuView(engine::GameObject* parent, const std::string& name);

}  // namespace game
