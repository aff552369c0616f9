#pragma once
// What the hub, the cash popups and the reward popups share: the player record
// once it is loaded, texts, panels, the audit flag, tolerant readers of the
// untyped opening parameters, and the feed ad shown under a popup.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/sys/format.h"
#include "engine/ui/widgets.h"
#include "game/data/player_data.h"
#include "game/ui/ui_base.h"

namespace game::rewards {

using Action = std::function<void()>;

// The player record once the save store has loaded it; nullptr before.
PlayerData* Player();
void SavePlayer();

std::string Text(const std::string& key);
std::string TextFormat(const std::string& key, const std::vector<engine::FormatArg>& args);

bool InAudit();
void ShowUI(const std::string& name, const UIArgs& args = {});
// Closes the current panel (nothing without a panel manager).
void CloseUI();
// Whether panel is the one the manager shows now.
bool IsCurrent(const UIBase* panel);
void ShowTipByKey(const std::string& key);

// Puts the UI atlas sprite of that name on the image, at its native size when
// asked; an empty or unknown name leaves the image without a sprite.
void SetUISprite(engine::Image* image, const std::string& name, bool nativeSize);

// Parameter i as a whole number: any integer type (or an enumeration stored as
// one) is accepted, so callers need not match the exact type; fallback when
// the parameter is missing or of another kind.
int64_t ArgInt(const UIArgs& args, size_t i, int64_t fallback = 0);
bool ArgBool(const UIArgs& args, size_t i, bool fallback = false);
// Parameter i as an action: a std::function<void()>; empty for a missing
// parameter, nullptr or anything else.
Action ArgAction(const UIArgs& args, size_t i);
template <class E>
E ArgEnum(const UIArgs& args, size_t i, E fallback) {
    if (i < args.size())
        if (const E* v = std::any_cast<E>(&args[i])) return *v;
    return static_cast<E>(ArgInt(args, i, static_cast<int64_t>(fallback)));
}

// Binds a click of button to handler of view; the listener holds the view
// weakly, so a button that outlives it does nothing.
template <class V>
void Bind(V* view, engine::Button* button, void (V::*handler)()) {
    if (!view || !button) return;
    engine::Ref<V> self = view->template ref<V>();
    button->onClick.AddListener([self, handler] {
        if (V* v = self.get()) (v->*handler)();
    });
}

// The feed ad under a popup: from its start until its delay has passed the
// claim buttons are disabled and greyed and the close button is hidden. A
// reveal that comes due after the popup was closed or opened anew is dropped,
// so a quick reopening never shows its close button early.
class PopupFeedAd {
public:
    void Play(UIBase* panel, std::vector<engine::Button*> claims, engine::Button* close,
              bool showClose = true);

private:
    std::shared_ptr<uint64_t> _serial = std::make_shared<uint64_t>(0);
};

}  // namespace game::rewards
