/*
 * Turns pointer, text and key input into calls on widgets. The public pointer, text and key calls
 * wrap their data in an InputEvent for Deliver, which gives it to inputTap or straight to Apply;
 * Apply then runs Press, Move or Release, edits the focused field or queues a key. One static
 * PointerState carries a press from Press through Move to Release, and another static holds the
 * focused field. Targets come from a walk of the object tree. The last part maps window pixels to
 * world points and hands queued keys over frame by frame.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <set>

#include "engine/core/world.h"
#include "engine/ui/widgets.h"

namespace engine {
namespace {

// What a press remembers until its release. The targets are fixed at press time, so drag and
// pointer-up still go to the chosen objects after the pointer has left them.
struct PointerState {
    bool held = false;
    PointerEventData data;
    Ref<GameObject> press, drag, clickTarget;
    bool clickEligible = false;
};

PointerState& P() {
    static PointerState p;
    return p;
}

Ref<InputField>& Focused() {
    static Ref<InputField> f;
    return f;
}

// Walks the tree in drawing order; later hits are on top. Each object's
// components are looked at once: a group that lets rays through, the first
// mask, a graphic that takes rays; the rectangle is computed only when needed.
void Collect(const std::vector<std::shared_ptr<GameObject>>& list, glm::vec2 p, std::vector<GameObject*>& out) {
    for (auto& o : list) {
        // Skipping here drops the whole subtree, since the recursion below is not reached.
        if (!o->activeSelf() || o->destroyed()) continue;
        bool blocked = false;
        bool masked = false;
        bool maskSeen = false;
        bool target = false;
        for (auto& c : o->components()) {
            if (c->destroyed()) continue;
            Component* comp = c.get();
            switch (comp->raycastRole()) {
                case Component::RaycastRole::Group:
                    if (comp->enabled() && !static_cast<CanvasGroup*>(comp)->blocksRaycasts)
                        blocked = true;
                    break;
                case Component::RaycastRole::Mask:
                    // Only the first live mask counts, even when it is disabled: later masks on
                    // the object cannot turn masking back on.
                    if (!maskSeen) masked = comp->enabled();
                    maskSeen = true;
                    break;
                case Component::RaycastRole::Graphic:
                    if (!target)
                        target = comp->enabled() && static_cast<Graphic*>(comp)->raycastTarget;
                    break;
                case Component::RaycastRole::None:
                    break;
            }
        }
        if (blocked) continue;
        if (masked || target) {
            bool inside = o->transform().WorldRect().Contains(p);
            // Outside a mask the children are skipped too. Outside a plain graphic they are still
            // visited, because a child may reach beyond its parent's rectangle.
            if (masked && !inside) continue;
            if (target && inside) out.push_back(o.get());
        }
        Collect(o->children(), p, out);
    }
}

template <class H>
GameObject* HandlerOf(GameObject* hit) {
    // The climb starts at the hit itself, so a press on a label inside a button finds the button.
    // Objects whose handler is disabled are passed over, and a null hit gives null.
    for (GameObject* o = hit; o; o = o->parent()) {
        for (auto& c : o->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return o;
    }
    return nullptr;
}

template <class H, class Fn>
void Send(GameObject* target, Fn fn) {
    if (!target) return;
    // A copy, so a handler may add or remove components while the loop runs. The enabled test is
    // made on each turn, so a component disabled by an earlier handler is skipped.
    auto comps = target->components();
    for (auto& c : comps)
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) fn(*h);
}

bool InsideNonInteractableGroup(GameObject* o) {
    // One enabled non-interactable group anywhere above is enough; an interactable group nearer
    // the object does not override it.
    for (; o; o = o->parent())
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return true;
    return false;
}

}  // namespace

float EventSystem::dragThreshold = 10.f;
bool EventSystem::enabled = true;
std::function<void(GameObject*, bool)> EventSystem::onPress;
std::function<void(const InputEvent&)> EventSystem::inputTap;

std::vector<GameObject*> EventSystem::RaycastAll(glm::vec2 world) {
    std::vector<GameObject*> hits;
    Collect(World::Roots(), world, hits);
    // Collect appends in drawing order, so the last hit is on top; reversing puts it first for
    // Raycast.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* EventSystem::Raycast(glm::vec2 world) {
    auto hits = RaycastAll(world);
    return hits.empty() ? nullptr : hits.front();
}

GameObject* EventSystem::ClickTarget(glm::vec2 world) {
    GameObject* hit = Raycast(world);
    if (hit && InsideNonInteractableGroup(hit)) return nullptr;
    return HandlerOf<IPointerClickHandler>(hit);
}

namespace {

void Release(glm::vec2 world);

void Press(glm::vec2 world) {
    if (!EventSystem::enabled) return;
    auto& p = P();
    // A press that arrives while another is held first ends the old one at its last position, so
    // its targets get their closing events before the state is overwritten.
    if (p.held) Release(p.data.position);
    p = PointerState{};
    p.held = true;
    GameObject* hit = EventSystem::Raycast(world);
    // Dropping the hit leaves the targets below null, yet the pointer still counts as held and an
    // input field still loses focus.
    if (hit && InsideNonInteractableGroup(hit)) hit = nullptr;
    p.data.position = p.data.pressPosition = world;
    p.data.pointerCurrentRaycast = hit;
    GameObject* downTarget = HandlerOf<IPointerDownHandler>(hit);
    GameObject* clickTarget = HandlerOf<IPointerClickHandler>(hit);
    GameObject* dragTarget = HandlerOf<IDragHandler>(hit);
    if (!dragTarget) dragTarget = HandlerOf<IBeginDragHandler>(hit);
    // Pointer-up goes to this object: the one that took pointer-down or, failing that, the click
    // target.
    p.press = downTarget ? downTarget->ref() : (clickTarget ? clickTarget->ref() : Ref<GameObject>());
    p.clickTarget = clickTarget ? clickTarget->ref() : Ref<GameObject>();
    p.drag = dragTarget ? dragTarget->ref() : Ref<GameObject>();
    p.clickEligible = clickTarget != nullptr;
    p.data.pointerPress = p.press.get();
    p.data.pointerDrag = p.drag.get();
    // Focus leaves an input field when the press lands elsewhere.
    if (auto* f = Focused().get(); f && (!hit || HandlerOf<IPointerClickHandler>(hit) != f->gameObject())) {
        // Cleared before the listeners run, so a listener that calls Focus keeps its choice.
        Focused().reset();
        f->onEndEdit.Invoke(f->text());
    }
    Send<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
    if (EventSystem::onPress && clickTarget) EventSystem::onPress(clickTarget, true);
}

// Sends the closing onPress(false). Move calls this before it clears clickEligible, so the later
// call from Release does nothing and a press is closed once.
void ReleaseFeel() {
    auto& p = P();
    if (!EventSystem::onPress || !p.clickEligible) return;
    if (GameObject* target = p.clickTarget.get()) EventSystem::onPress(target, false);
}

void Move(glm::vec2 world) {
    if (!EventSystem::enabled) return;
    auto& p = P();
    if (!p.held) return;
    // Must come before position is overwritten, or the delta would be zero.
    p.data.delta = world - p.data.position;
    p.data.position = world;
    p.data.pointerCurrentRaycast = EventSystem::Raycast(world);
    GameObject* drag = p.drag.get();
    // Without a drag target the press never becomes a drag and stays a possible click however far
    // the pointer travels.
    if (!drag) return;
    if (!p.data.dragging &&
        glm::length(world - p.data.pressPosition) >= EventSystem::dragThreshold) {
        ReleaseFeel();
        p.data.dragging = true;
        p.clickEligible = false;
        p.data.pointerDrag = drag;
        Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
    }
    // The move that crosses the threshold sends both begin-drag and drag. The target is read again
    // because the begin handlers have run in between.
    if (p.data.dragging) Send<IDragHandler>(p.drag.get(), [&](IDragHandler& h) { h.OnDrag(p.data); });
}

void Release(glm::vec2 world) {
    auto& p = P();
    // EventSystem::enabled is not tested here, so a press begun before it was turned off can still
    // end.
    if (!p.held) return;
    ReleaseFeel();
    p.data.delta = world - p.data.position;
    p.data.position = world;
    GameObject* hit = EventSystem::Raycast(world);
    p.data.pointerCurrentRaycast = hit;
    Send<IPointerUpHandler>(p.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    GameObject* clickTarget = p.clickTarget.get();
    // Handlers are compared, not raw hits: pressing a button's label and releasing on its icon is
    // still a click.
    if (p.clickEligible && clickTarget && HandlerOf<IPointerClickHandler>(hit) == clickTarget)
        Send<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
    if (p.data.dragging) {
        // The object under the pointer gets the drop before the dragged object hears that the drag
        // is over.
        Send<IDropHandler>(HandlerOf<IDropHandler>(hit), [&](IDropHandler& h) { h.OnDrop(p.data); });
        Send<IEndDragHandler>(p.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
    }
    // Cleared last, because the handlers above are given p.data by reference.
    p = PointerState{};
}

// Apply does not come back through Deliver, so a tap may call it without looping.
void Deliver(InputEvent e) {
    if (EventSystem::inputTap) EventSystem::inputTap(e);
    else EventSystem::Apply(e);
}

}  // namespace

void EventSystem::PointerDown(glm::vec2 world) {
    Deliver({InputEvent::Kind::PointerDown, world, {}});
}
void EventSystem::PointerMove(glm::vec2 world) {
    Deliver({InputEvent::Kind::PointerMove, world, {}});
}
void EventSystem::PointerUp(glm::vec2 world) { Deliver({InputEvent::Kind::PointerUp, world, {}}); }

bool EventSystem::PointerHeld() { return P().held; }

void EventSystem::Click(glm::vec2 world) {
    PointerDown(world);
    PointerUp(world);
}

void EventSystem::Drag(glm::vec2 from, glm::vec2 to, int steps) {
    PointerDown(from);
    steps = std::max(1, steps);
    // From (0,0) to (80,0) in 8 steps the first move lands on (10,0), which already meets the
    // default threshold of 10. The last step is exactly the end point.
    for (int i = 1; i <= steps; ++i) PointerMove(from + (to - from) * (static_cast<float>(i) / steps));
    PointerUp(to);
}

InputField* EventSystem::focusedField() { return Focused().get(); }
void EventSystem::Focus(InputField* field) {
    Focused() = field ? field->ref<InputField>() : Ref<InputField>();
}
void EventSystem::TypeText(const std::string& utf8) { Deliver({InputEvent::Kind::Text, {}, utf8}); }
void EventSystem::Backspace() { Deliver({InputEvent::Kind::Backspace, {}, {}}); }
void EventSystem::EndEdit() { Deliver({InputEvent::Kind::EndEdit, {}, {}}); }

void EventSystem::Apply(const InputEvent& e) {
    using Kind = InputEvent::Kind;
    switch (e.kind) {
        case Kind::PointerDown: Press(e.point); break;
        case Kind::PointerMove: Move(e.point); break;
        case Kind::PointerUp: Release(e.point); break;
        case Kind::Text:
            // Text typed with no focused field is dropped.
            if (auto* f = Focused().get()) f->Type(e.text);
            break;
        case Kind::Backspace:
            if (auto* f = Focused().get()) f->Backspace();
            break;
        case Kind::EndEdit:
            if (auto* f = Focused().get()) {
                Focused().reset();
                f->onEndEdit.Invoke(f->text());
            }
            break;
        case Kind::Key: Input::Press(e.text); break;
    }
}

// Drops a held press without sending its closing events. Queued keys are left alone; Input::Reset
// clears those.
void EventSystem::Reset() {
    P() = PointerState{};
    Focused().reset();
    enabled = true;
    dragThreshold = 10.f;
    onPress = nullptr;
    inputTap = nullptr;
}

// ---------------------------------------------------------------- Screen

int Screen::width = 720;
int Screen::height = 1280;

// The smaller ratio wins so the whole reference area fits: a 1440 x 1280 window gives min(2, 1) =
// 1 and spare room at the sides.
float Screen::Scale() {
    return std::min(static_cast<float>(width) / referenceWidth, static_cast<float>(height) / referenceHeight);
}

glm::vec2 Screen::ScreenToWorld(glm::vec2 pixel) {
    float s = Scale();
    glm::vec2 centre(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
    // At 1440 x 1280 pixel (0,0) becomes (-720, 640): points in the side bars lie beyond the
    // reference width of -360 to 360. The y term is flipped because pixels count downwards.
    return {(pixel.x - centre.x) / s, (centre.y - pixel.y) / s};
}

glm::vec2 Screen::WorldToScreen(glm::vec2 world) {
    float s = Scale();
    glm::vec2 centre(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
    return {centre.x + world.x * s, centre.y - world.y * s};
}

// ---------------------------------------------------------------- Input

namespace {
struct KeyState {
    // Presses gather in pending and become visible in down at the next BeginFrame. As these are
    // sets, a key pressed twice in one frame counts once.
    std::set<std::string> pending, down;
};
KeyState& K() {
    static KeyState k;
    return k;
}
}  // namespace

void Input::PressKey(const std::string& key) { Deliver({InputEvent::Kind::Key, {}, key}); }
void Input::Press(const std::string& key) { K().pending.insert(key); }
bool Input::GetKeyDown(const std::string& key) { return K().down.count(key) > 0; }
void Input::BeginFrame() {
    K().down = std::move(K().pending);
    // A moved-from set has no guaranteed content, so it is emptied explicitly; otherwise old keys
    // could show up again.
    K().pending.clear();
}
void Input::Reset() { K() = KeyState{}; }

}  // namespace engine
