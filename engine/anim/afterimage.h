#pragma once
// Afterimage: an object hidden while its leaving motion plays (a panel that
// shrinks and fades as it closes) stays drawn until the motion ends. For
// everything else it is hidden at once: it is neither updated nor hit by the
// pointer, so whatever counts on it being closed sees it closed.
#include "engine/core/object.h"

namespace engine {

class Afterimage : public Component {
public:
    bool showing = false;

    // The object is hidden but its afterimage is still drawn.
    static bool Shows(const GameObject& obj) {
        if (obj.activeSelf()) return false;
        auto* a = obj.GetComponent<Afterimage>();
        return a && a->enabled() && a->showing;
    }
};

}  // namespace engine
