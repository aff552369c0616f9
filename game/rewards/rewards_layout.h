#pragma once
// Layouts of the reward popups: the panel builders of the panel catalogue.
#include <string>

#include "engine/core/object.h"
#include "game/ui/ui_base.h"

namespace game {

UIBase* BuildRewardView(engine::GameObject* parent, const std::string& name);
UIBase* BuildGetItemView(engine::GameObject* parent, const std::string& name);
UIBase* BuildAdRewardView(engine::GameObject* parent, const std::string& name);
UIBase* BuildGetFreeEnergyView(engine::GameObject* parent, const std::string& name);
UIBase* BuildGetFreeGold(engine::GameObject* parent, const std::string& name);
UIBase* BuildGetItemList(engine::GameObject* parent, const std::string& name);

}  // namespace game
