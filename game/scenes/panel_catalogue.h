#pragma once
// Every panel of the main scene by name, with the function that builds it. The
// list is assembled here, above every subsystem that has panels, so that the
// panel layer below knows none of them.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/ui/ui_base.h"

namespace game {

using PanelBuilder = UIBase* (*)(engine::GameObject* parent, const std::string& name);

struct PanelEntry {
    const char* name;
    PanelBuilder build;
};

// The panel names of the main scene, in scene order.
const std::vector<PanelEntry>& PanelCatalogue();

// The panels that take another's place under the same name in an audit build;
// an entry without a builder is a panel that an audit build leaves out.
const std::vector<PanelEntry>& AuditPanelSet();
// What builds the panel of that entry: the audit set's panel in an audit
// build (nullptr: no such panel there), otherwise the entry's own builder.
PanelBuilder PanelBuilderFor(const PanelEntry& entry, bool inAudit);

// A popup opened as the game opens it, with the arguments of one real case (a
// red packet of a real amount, a box of rewards): what a layout check or a
// designer's script shows besides the panel opened bare.
struct PanelSample {
    const char* panel;
    const char* name;
    std::function<UIArgs()> args;
};
const std::vector<PanelSample>& PanelSamples();
// That sample of that panel; nullptr for none.
const PanelSample* FindPanelSample(const std::string& panel, const std::string& name);

}  // namespace game
