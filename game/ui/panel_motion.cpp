/*
 * Animates panels through two values: the alpha of a CanvasGroup on the panel and the scale of its
 * window. Enter sets the start values and tweens them to rest; Leave tweens them away and restores
 * them on completion. Call Enter after the panel is activated, but Leave before it is deactivated,
 * since Leave ignores an inactive panel.
 */
#include "game/ui/panel_motion.h"

#include "engine/anim/afterimage.h"
#include "engine/anim/tween.h"
#include "engine/ui/widgets.h"
#include "game/ui/ui_base.h"

namespace game {

namespace {

engine::CanvasGroup* FadeOf(engine::GameObject* obj) {
    auto* group = obj->GetComponent<engine::CanvasGroup>();
    return group ? group : obj->AddComponent<engine::CanvasGroup>();
}

engine::Afterimage* AfterimageOf(engine::GameObject* obj) {
    auto* a = obj->GetComponent<engine::Afterimage>();
    return a ? a : obj->AddComponent<engine::Afterimage>();
}

}  // namespace

engine::GameObject* PanelMotion::WindowOf(UIBase* panel) {
    engine::GameObject* obj = panel->gameObject();
    for (const auto& child : obj->children())
        if (child->name() == "Window") return child.get();
    return obj;
}

void PanelMotion::Enter(UIBase* panel) {
    if (!panel) return;
    engine::GameObject* obj = panel->gameObject();
    engine::GameObject* window = WindowOf(panel);
    // A leave may still be running when the panel reopens; its fade is on the panel and its scale
    // on the window, so both are stopped before new ones start.
    engine::Tweens::KillAll(obj);
    engine::Tweens::KillAll(window);
    if (auto* a = obj->GetComponent<engine::Afterimage>()) a->showing = false;
    engine::CanvasGroup* fade = FadeOf(obj);
    // Set now, so the frame in which the panel opens already draws the start.
    fade->alpha = 0.f;
    window->transform().localScale = glm::vec3(EnterScale, EnterScale, 1.f);
    engine::Tweens::Fade(fade, 1.f, FadeInSeconds, engine::Ease::OutQuad);
    engine::Tweens::Scale(window, glm::vec3(1.f), EnterSeconds, engine::Ease::OutBack);
}

void PanelMotion::Leave(UIBase* panel) {
    if (!panel || !panel->gameObject()->activeSelf()) return;
    engine::GameObject* obj = panel->gameObject();
    engine::GameObject* window = WindowOf(panel);
    AfterimageOf(obj)->showing = true;
    engine::CanvasGroup* fade = FadeOf(obj);
    engine::Tweens::Fade(fade, 0.f, LeaveSeconds, engine::Ease::InQuad);
    engine::Ref<engine::GameObject> panelRef = obj->ref(), windowRef = window->ref();
    // The fade and the scale both last LeaveSeconds, so this one completion restores both; with
    // different times the alpha could be reset in mid-fade. The refs are checked because the
    // objects may be destroyed first.
    engine::Tweens::Scale(window, glm::vec3(LeaveScale, LeaveScale, 1.f), LeaveSeconds, engine::Ease::InQuad)
        .OnComplete([panelRef, windowRef] {
            // At rest again for the next time it opens.
            if (engine::GameObject* w = windowRef.get()) w->transform().localScale = glm::vec3(1.f);
            engine::GameObject* p = panelRef.get();
            if (!p) return;
            if (auto* a = p->GetComponent<engine::Afterimage>()) a->showing = false;
            if (auto* g = p->GetComponent<engine::CanvasGroup>()) g->alpha = 1.f;
        });
}

}  // namespace game
