/*
 * Keeps running tweens in one registry and advances them on each Step. A maker adds an entry with
 * closures that read the start value and apply progress, and the returned handle shares that
 * entry, so settings made on it reach the registry. Stopping a tween sets its dead flag, and Step
 * erases flagged entries once its loop is over, so completions can start or kill tweens while the
 * list is being walked. There is no locking: calls belong on one thread.
 */
#include "engine/anim/tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/widgets.h"

namespace engine {

namespace detail {

enum class TweenKind { Position, Scale, Alpha, Color, Free };

struct TweenEntry {
    uint64_t id = 0;
    TweenKind kind = TweenKind::Free;
    const void* target = nullptr;       // what the property belongs to (replacement key)
    // Compared as an address by KillAll and Running and not dereferenced; whether the object still
    // lives is asked through owner.
    const GameObject* ownerRaw = nullptr;
    Ref<GameObject> owner;
    Ref<Component> component;           // set when the target is a component
    // Tells a tween that never had a component from one whose component is gone; the reference is
    // null in both cases.
    bool hasComponent = false;
    double delay = 0, duration = 0, elapsed = 0;
    Ease ease = Ease::Linear;
    bool unscaled = false;
    bool begun = false;
    bool dead = false;
    std::function<void()> begin;        // reads the start value
    std::function<void(float)> apply;   // sets the value for eased progress k
    std::function<void()> onComplete;

    // A tween without an owner counts as not alive. That is what makes null arguments to the
    // makers harmless: the entry is dropped before its closures touch their null value pointer.
    bool Alive() const {
        if (!owner || owner->destroyed()) return false;
        if (hasComponent) {
            Component* c = component.get();
            if (!c || c->destroyed()) return false;
        }
        return true;
    }
};

}  // namespace detail

using detail::TweenEntry;
using detail::TweenKind;

namespace {

// Progress within this much of the end counts as the end, so that a duration
// of whole frames ends on its last frame despite rounding of the frame time.
constexpr double kEndSlack = 1e-6;

struct Registry {
    std::vector<std::shared_ptr<TweenEntry>> entries;
    uint64_t nextId = 1;
};

Registry& R() {
    static Registry r;
    return r;
}

// Negative, infinite and NaN times become 0. A tween of duration 0 ends on the first step that
// reaches the end of its delay.
float Seconds(float s) { return std::isfinite(s) && s > 0.f ? s : 0.f; }

// Ends a tween at its final value. The dead flag is set first, so a completion that kills the same
// tween does not run it twice. A tween killed during its delay has not begun, so its start value
// is read here before the end value is applied. The handler is moved out before the call, so its
// captures are released afterwards even if a handle still holds the entry.
void Finish(TweenEntry& e) {
    if (e.dead) return;
    e.dead = true;
    if (!e.Alive()) return;
    if (!e.begun && e.begin) e.begin();
    e.begun = true;
    if (e.apply) e.apply(1.f);
    auto done = std::move(e.onComplete);
    e.onComplete = nullptr;
    if (done) done();
}

std::shared_ptr<TweenEntry> Add(TweenKind kind, const void* target, GameObject* owner, Component* component,
                                float duration, Ease ease) {
    auto& r = R();
    // The older tween of the same property is flagged without its completion running. Free tweens
    // are exempt, so one owner can have several at once. Kind is compared too, so a Fade and a
    // Tint of one graphic do not replace each other.
    if (kind != TweenKind::Free)
        for (auto& other : r.entries)
            if (!other->dead && other->kind == kind && other->target == target) other->dead = true;
    auto e = std::make_shared<TweenEntry>();
    e->id = r.nextId++;
    e->kind = kind;
    e->target = target;
    e->ownerRaw = owner;
    if (owner) e->owner = owner->ref();
    if (component) {
        e->component = component->ref<Component>();
        e->hasComponent = true;
    }
    e->duration = Seconds(duration);
    e->ease = ease;
    r.entries.push_back(e);
    return e;
}

template <class T>
T Mix(const T& a, const T& b, float k) {
    // Weighted this way, k = 1 gives b itself, with no rounding left from a. Progress beyond 1
    // overshoots: from 0 to 10 at k = 1.1 gives 11.
    return a * (1.f - k) + b * k;
}

// A tween of one value of a target: from what it holds when the tween begins
// to `to`. The value belongs to owner (and to component, when given); a tween
// without a live owner is dropped before it touches the value.
template <class V>
TweenHandle Between(TweenKind kind, GameObject* owner, Component* component, V* value, V to, float duration,
                    Ease ease) {
    auto e = Add(kind, value, owner, component, duration, ease);
    // Shared by both closures: begin writes the start value and apply reads it. A plain captured
    // copy would leave apply with its own, never filled in.
    auto from = std::make_shared<V>();
    e->begin = [value, from] { *from = *value; };
    e->apply = [value, from, to](float k) { *value = Mix(*from, to, k); };
    return TweenHandle(e);
}

}  // namespace

// ---------------------------------------------------------------- handle

TweenHandle& TweenHandle::SetDelay(float seconds) {
    e_->delay = Seconds(seconds);
    return *this;
}
TweenHandle& TweenHandle::SetEase(Ease ease) {
    e_->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetUnscaled(bool on) {
    e_->unscaled = on;
    return *this;
}
// Holds one handler; a second call replaces the first.
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    e_->onComplete = std::move(fn);
    return *this;
}
TweenId TweenHandle::id() const { return TweenId{e_->id}; }

// ---------------------------------------------------------------- makers

TweenHandle Tweens::Move(GameObject* obj, glm::vec3 to, float duration, Ease ease) {
    return Between(TweenKind::Position, obj, nullptr, obj ? &obj->transform().localPosition : nullptr, to, duration,
                   ease);
}

TweenHandle Tweens::Scale(GameObject* obj, glm::vec3 to, float duration, Ease ease) {
    return Between(TweenKind::Scale, obj, nullptr, obj ? &obj->transform().localScale : nullptr, to, duration, ease);
}

TweenHandle Tweens::Fade(Graphic* graphic, float alpha, float duration, Ease ease) {
    // The graphic is passed as the component as well, so the tween is dropped when the graphic is
    // destroyed even if its object lives on.
    return Between(TweenKind::Alpha, graphic ? graphic->gameObject() : nullptr, graphic,
                   graphic ? &graphic->color.a : nullptr, alpha, duration, ease);
}

TweenHandle Tweens::Fade(CanvasGroup* group, float alpha, float duration, Ease ease) {
    return Between(TweenKind::Alpha, group ? group->gameObject() : nullptr, group, group ? &group->alpha : nullptr,
                   alpha, duration, ease);
}

TweenHandle Tweens::Tint(Graphic* graphic, glm::vec4 to, float duration, Ease ease) {
    return Between(TweenKind::Color, graphic ? graphic->gameObject() : nullptr, graphic,
                   graphic ? &graphic->color : nullptr, to, duration, ease);
}

TweenHandle Tweens::Number(GameObject* owner, double from, double to, float duration,
                           std::function<void(double)> onValue, Ease ease) {
    // No begin closure is needed, as the start value is given by the caller.
    auto e = Add(TweenKind::Free, nullptr, owner, nullptr, duration, ease);
    e->apply = [from, to, onValue = std::move(onValue)](float k) {
        // Any k of 1 or more yields exactly the end value, so an overshooting curve is cut off
        // there. From 0 to 100, k = 0.25 gives 25 and k = 1.05 gives 100.
        double v = k >= 1.f ? to : from + (to - from) * static_cast<double>(k);
        if (onValue) onValue(v);
    };
    return TweenHandle(e);
}

TweenHandle Tweens::Run(GameObject* owner, float duration, std::function<void(float)> apply, Ease ease) {
    auto e = Add(TweenKind::Free, nullptr, owner, nullptr, duration, ease);
    e->apply = std::move(apply);
    return TweenHandle(e);
}

// ---------------------------------------------------------------- control

void Tweens::Kill(TweenId id, bool complete) {
    // Copied: a completion may start or kill tweens.
    auto entries = R().entries;
    // The copied list shares its entries with the registry, so flags set here count there too. Ids
    // start at 1, so an id of 0 matches nothing.
    for (auto& e : entries)
        if (e->id == id.value && !e->dead) {
            if (complete)
                Finish(*e);
            else
                e->dead = true;
        }
}

void Tweens::KillAll(const GameObject* owner, bool complete) {
    // Tweens made without an owner store a null address, and a null argument would match them.
    if (!owner) return;
    auto entries = R().entries;
    for (auto& e : entries)
        if (e->ownerRaw == owner && !e->dead) {
            if (complete)
                Finish(*e);
            else
                e->dead = true;
        }
}

// A tween still waiting out its delay counts as running.
bool Tweens::Running(TweenId id) {
    for (auto& e : R().entries)
        if (e->id == id.value) return !e->dead && e->Alive();
    return false;
}

bool Tweens::Running(const GameObject* owner) {
    for (auto& e : R().entries)
        if (e->ownerRaw == owner && !e->dead && e->Alive()) return true;
    return false;
}

size_t Tweens::ActiveCount() {
    return static_cast<size_t>(std::count_if(R().entries.begin(), R().entries.end(),
                                             [](const auto& e) { return !e->dead && e->Alive(); }));
}

void Tweens::Step(float dt, float unscaledDt) {
    auto& r = R();
    // Tweens made during this step (by a completion) start with the next one.
    const size_t count = r.entries.size();
    for (size_t i = 0; i < count; ++i) {
        // A completion may add tweens and make the vector reallocate, so the loop goes by index
        // and holds its own pointer to the entry.
        std::shared_ptr<TweenEntry> e = r.entries[i];
        if (e->dead) continue;
        if (!e->Alive()) {
            e->dead = true;
            continue;
        }
        float step = e->unscaled ? unscaledDt : dt;
        // A zero, negative or non-finite step adds no time, but the entry is still evaluated, so a
        // tween without delay or duration finishes even on a step of 0.
        if (std::isfinite(step) && step > 0.f) e->elapsed += step;
        // Elapsed time includes the delay. With delay 1, duration 0.5 and elapsed 1.25, run is
        // 0.25 and progress is 0.5.
        double run = e->elapsed - e->delay;
        if (run < 0) continue;
        if (!e->begun) {
            e->begun = true;
            if (e->begin) e->begin();
        }
        double t = e->duration > 0 ? run / e->duration : 1.0;
        if (t >= 1.0 - kEndSlack) {
            Finish(*e);
            continue;
        }
        if (e->apply) e->apply(Evaluate(e->ease, static_cast<float>(t)));
    }
    auto& list = r.entries;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& e) { return e->dead; }), list.end());
}

void Tweens::Clear() {
    auto& r = R();
    // Flagged as well as removed, so that a Kill or KillAll loop whose handler calls Clear skips
    // the rest of its copied list.
    for (auto& e : r.entries) e->dead = true;
    r.entries.clear();
}

}  // namespace engine
