#pragma once
// Layouts of the withdrawal panel, the user centre and the daily benefits panel.
#include <string>

#include "engine/core/object.h"
#include "game/ui/ui_base.h"

namespace game {

// "ui_withdraw".
UIBase* BuildWithDrawView(engine::GameObject* parent, const std::string& name);
// "ui_usercenter".
UIBase* BuildUserCenterView(engine::GameObject* parent, const std::string& name);
// "ui_withDrawVideo".
UIBase* BuildDailyBenefitsView(engine::GameObject* parent, const std::string& name);

}  // namespace game
