#pragma once
// The window every panel draws its contents on, and the layout of the panel
// layer's own page ("ui_tipsView").
#include <glm/glm.hpp>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/widgets.h"
#include "game/ui/ui_base.h"

namespace game {

// A dimmed backdrop and a framed window of the given size, with a title label
// "Title" and a "CloseBtn" in its top-right corner. A tall window is raised to
// stay above the strip at the bottom of the screen where the feed ad shows.
// Returns the window object.
engine::GameObject* BuildPanelFrame(engine::GameObject* panel, glm::vec2 size, const std::string& title);

// "ui_tipsView".
UIBase* BuildTipsPage(engine::GameObject* parent, const std::string& name);

}  // namespace game
