#pragma once
// Layouts of the cash popups (panel builders of the panel catalogue) and of
// the cash history row.
#include <string>

#include "engine/core/object.h"
#include "game/cash/red_record_item.h"
#include "game/ui/ui_base.h"

namespace game {

UIBase* BuildGetMoneyView(engine::GameObject* parent, const std::string& name);
UIBase* BuildBossGetMoneyView(engine::GameObject* parent, const std::string& name);
// A history row under parent, named "RedRecordItem".
RedRecordItem* BuildRedRecordItem(engine::GameObject* parent);

}  // namespace game
