#pragma once
// Every panel of the main scene by name, with the function that builds it. A
// panel whose screen is not built yet is an empty panel with a title and a
// close button, so that every name opens something.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/widgets.h"
#include "game/ui/ui_base.h"

namespace game {

using PanelBuilder = UIBase* (*)(engine::GameObject* parent, const std::string& name);

struct PanelEntry {
    const char* name;
    PanelBuilder build;  // nullptr: the empty panel
};

// The panel names of the main scene, in scene order.
const std::vector<PanelEntry>& PanelCatalogue();

// The panels that take another's place under the same name in an audit build.
const std::vector<PanelEntry>& AuditPanelSet();
// What builds the panel of that entry: the audit set's panel in an audit
// build, the entry's own builder, or the empty panel.
PanelBuilder PanelBuilderFor(const PanelEntry& entry, bool inAudit);

// The empty panel: a dimmed backdrop, a window with the name and "CloseBtn".
UIBase* BuildPlaceholderPanel(engine::GameObject* parent, const std::string& name);
// "ui_tipsView".
UIBase* BuildTipsPage(engine::GameObject* parent, const std::string& name);

// The window every panel draws its contents on: a backdrop and a framed
// window of the given size, with a title label "Title" and a "CloseBtn"
// in its top-right corner. A tall window is raised to stay above the strip
// at the bottom of the screen where the feed ad shows. Returns the window object.
engine::GameObject* BuildPanelFrame(engine::GameObject* panel, glm::vec2 size, const std::string& title);

class PlaceholderPanel : public UIBase {
public:
    engine::Button* CloseBtn = nullptr;
    void Init() override;
};

}  // namespace game
