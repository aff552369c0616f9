#pragma once
// Layout of the shop panel: a scrolling list of offer rows.
#include <string>

#include "engine/core/object.h"

namespace game {

class UIBase;

UIBase* BuildShopView(engine::GameObject* parent, const std::string& name);

}  // namespace game
