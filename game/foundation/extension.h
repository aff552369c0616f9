/*
 * Shortens the calls that show, hide and grey out interface objects. Show and Hide ignore null
 * pointers, and the grey-out calls pass straight on to AtlasManager.
 */
#pragma once
// One-line shortcuts used throughout the panels.
#include "engine/core/object.h"
#include "engine/ui/widgets.h"
#include "game/foundation/atlas_manager.h"

namespace game {

class Extension {
public:
    static void Show(engine::GameObject* obj) {
        if (obj) obj->SetActive(true);
    }
    // Acts on the whole object that owns the component, so the other components on it and its
    // children appear with it.
    static void Show(engine::Component* c) {
        if (c) c->gameObject()->SetActive(true);
    }
    static void Hide(engine::GameObject* obj) {
        if (obj) obj->SetActive(false);
    }
    static void Hide(engine::Component* c) {
        if (c) c->gameObject()->SetActive(false);
    }
    static void SetEnable(engine::Button* button, bool enable) {
        AtlasManager::SetButtonEnable(button, enable);
    }
    static void SetGary(engine::Image* image) { AtlasManager::SetImageGray(image); }
    static void SetNormal(engine::Image* image) { AtlasManager::SetImageNormal(image); }
    static void SetChildrensGary(engine::GameObject* obj, bool isGary) {
        AtlasManager::SetGameObjectInChildGray(obj, isGary);
    }
};

}  // namespace game
