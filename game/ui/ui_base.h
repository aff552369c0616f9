#pragma once
// Bases of the panels and of list rows. A panel is opened by name through the
// UIManager with an array of untyped arguments.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace game {

using UIArgs = std::vector<std::any>;

// Reads argument i as T; fallback when it is missing or of another type.
template <class T>
T UIArg(const UIArgs& args, size_t i, T fallback = T{}) {
    if (i >= args.size()) return fallback;
    if (const T* v = std::any_cast<T>(&args[i])) return *v;
    return fallback;
}

class UIBase : public engine::Component {
public:
    // Creation hook: every button below the panel reports its clicks to the host.
    void Awake() override;
    // Once, when the manager is created.
    virtual void Init() {}
    // At every show, with the arguments given to ShowUI.
    virtual void OnEnter(const UIArgs& args) { (void)args; }
    virtual void OnAfterShow() {}
    // Hooks the manager never calls; panels call their own overrides.
    virtual void OnClose() {}
    virtual void OnShowCloseBtn() {}
    // Runs call after time seconds of game time, unless the panel goes first.
    void DelayRun(std::function<void()> call, float time);
};

class UIItemBase : public engine::Component {
public:
    void Awake() override;
};

}  // namespace game
