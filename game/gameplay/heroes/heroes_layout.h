#pragma once
// Layouts of the hero upgrade and handbook panels: builders of the panel catalogue.
#include <string>

#include "engine/core/object.h"
#include "game/ui/ui_base.h"

namespace game {

UIBase* BuildUpgradeView(engine::GameObject* parent, const std::string& name);
UIBase* BuildHandBookView(engine::GameObject* parent, const std::string& name);

}  // namespace game
