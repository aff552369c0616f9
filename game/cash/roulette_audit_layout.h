#pragma once
// Layout of the audit build's prize wheel, registered as "ui_roulette" in the
// audit panel set.
#include <string>

#include "engine/core/object.h"
#include "game/ui/ui_base.h"

namespace game {

UIBase* BuildRouletteAuditView(engine::GameObject* parent, const std::string& name);

}  // namespace game
