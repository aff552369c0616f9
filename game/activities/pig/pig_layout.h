#pragma once
// Layouts of the dividend tree and the ingot box.
#include <string>

#include "engine/core/object.h"

namespace game {

class UIBase;

UIBase* BuildPigView(engine::GameObject* parent, const std::string& name);            // "ui_pig"
UIBase* BuildSaveMoneyBoxView(engine::GameObject* parent, const std::string& name);   // "ui_savemoneybox"

}  // namespace game
