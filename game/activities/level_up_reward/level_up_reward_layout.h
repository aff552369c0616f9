#pragma once
// Layouts of the level ladders and of their two popups.
#include <string>

#include "engine/core/object.h"

namespace game {

class UIBase;

UIBase* BuildLevelUpRewardView(engine::GameObject* parent, const std::string& name);  // "ui_levelupreward"
UIBase* BuildYxjlView(engine::GameObject* parent, const std::string& name);           // "ui_hcjl"
UIBase* BuildGetAuditMoneyView(engine::GameObject* parent, const std::string& name);  // "ui_getAuditMoney"
UIBase* BuildGetBoxView(engine::GameObject* parent, const std::string& name);         // "ui_getBox"

}  // namespace game
