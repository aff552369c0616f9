/*
 * Runs the object world one frame at a time from a single shared state. Step advances the clock,
 * then walks a cached list of components for Start, Update and LateUpdate with coroutines resumed
 * in between, and leaves queued destructions and a requested scene load until those passes are
 * over. Change counters tell Step when the cached list must be rebuilt, so code that alters the
 * tree has to raise them. Builders run inside a BuildScope, which holds back Awake and OnEnable
 * until the tree is complete. No lock guards the state, so one thread must drive it.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/time.h"
#include "engine/sys/log.h"

namespace engine {
namespace {

// A coroutine handle does not free its frame by itself: whoever ends an entry destroys the frame
// and nulls the handle. A null handle then marks the entry for Compact.
struct RoutineEntry {
    uint64_t id = 0;
    Routine::Handle handle;
    Component* owner = nullptr;
    // True while the coroutine is on the call stack, when its frame must not be destroyed.
    bool running = false;
    bool killed = false;
    uint64_t stamp = 0;  // when it last suspended; a phase only resumes older ones
};

struct WorldState {
    std::vector<std::shared_ptr<GameObject>> roots;
    std::map<std::string, std::function<void()>> scenes;
    std::map<std::string, Template> templates;
    std::vector<std::function<void()>> frameHooks;
    std::vector<std::function<void()>> frameEndHooks;
    std::string activeScene;
    std::string pendingScene;
    std::vector<std::weak_ptr<GameObject>> pendingObjects;
    std::vector<std::weak_ptr<Component>> pendingComponents;
    // Held by pointer so that a RoutineEntry keeps its address when a new routine makes the vector
    // grow.
    std::vector<std::unique_ptr<RoutineEntry>> routines;
    uint64_t nextRoutineId = 1;
    uint64_t stampCounter = 0;
    int buildDepth = 0;
    std::vector<std::weak_ptr<Component>> awakeQueue;
    // The components of the frame being stepped, and those destroyed since
    // they were collected (their memory may be gone: they are skipped by address).
    std::vector<Component*> frameComponents;
    std::unordered_set<const Component*> destroyedInFrame;
    // Counts changes that can make an object inactive in the hierarchy, and
    // those that change which components a frame runs or their order.
    uint64_t activityChanges = 0;
    uint64_t structureChanges = 0;
    // The all-ones start value stands for no list collected yet, so the first Step builds one.
    uint64_t collectedAtStructure = ~0ull;
};

WorldState& W() {
    static WorldState w;
    return w;
}

// Each phase takes only its own kind of wait, which the first test sorts out. The timed waits also
// need a later frame than the one they began in, so a wait of zero seconds still lasts until the
// next frame. A child wait has no such test, since its parent may go on within the frame.
bool Due(const RoutineEntry& e, bool endOfFrame) {
    const RoutineWait& w = e.handle.promise().wait;
    if (endOfFrame != (w.kind == RoutineWait::Kind::EndOfFrame)) return false;
    switch (w.kind) {
        case RoutineWait::Kind::NextFrame: return Time::frameCount > w.frame;
        case RoutineWait::Kind::EndOfFrame: return true;
        // Measured on the scaled clock, so this wait stands still while timeScale is 0, unlike
        // RealSeconds.
        case RoutineWait::Kind::Seconds: return Time::frameCount > w.frame && Time::time >= w.deadline;
        case RoutineWait::Kind::RealSeconds:
            return Time::frameCount > w.frame && Time::unscaledTime >= w.deadline;
        case RoutineWait::Kind::Until: return Time::frameCount > w.frame && (!w.until || w.until());
        case RoutineWait::Kind::Child: return !w.childDone || *w.childDone;
    }
    return false;
}

// Setting the shared done flag lets a parent waiting on this routine come due. A routine that
// stops itself is still executing, so it is only marked here and Resume destroys its frame once
// control is back.
void Kill(RoutineEntry& e) {
    if (!e.handle || e.killed) return;
    e.killed = true;
    *e.handle.promise().done = true;
    if (!e.running) {
        e.handle.destroy();
        e.handle = nullptr;
    }
}

// Resumes one entry, then hands over a child routine it started.
void Resume(RoutineEntry* e);

// Runs the routine up to its first suspension before returning, so the caller gets the id after
// that first part has run. The entry must be in the list by then, because Resume looks it up by
// id.
RoutineId Schedule(Component* owner, Routine::Handle h) {
    auto& w = W();
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = w.nextRoutineId++;
    entry->handle = h;
    entry->owner = owner;
    RoutineEntry* raw = entry.get();
    w.routines.push_back(std::move(entry));
    Resume(raw);
    return RoutineId{raw->id};
}

void Resume(RoutineEntry* e) {
    uint64_t id = e->id;
    e->running = true;
    e->handle.resume();
    // The vector may have grown during resume; find the entry again by id.
    auto& list = W().routines;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p->id == id; });
    if (it == list.end()) return;
    e = it->get();
    e->running = false;
    if (e->killed) {
        e->handle.destroy();
        e->handle = nullptr;
        return;
    }
    if (e->handle.done()) {
        // The flag is shared and copied out first because destroying the frame destroys the
        // promise that holds it. It then identifies the parent whose wait points at the same flag.
        auto done = e->handle.promise().done;
        e->handle.destroy();
        e->handle = nullptr;
        // A parent that awaited this routine goes on in the same frame.
        for (size_t i = 0; i < list.size(); ++i) {
            RoutineEntry* p = list[i].get();
            if (p->handle && !p->killed && !p->running &&
                p->handle.promise().wait.kind == RoutineWait::Kind::Child &&
                p->handle.promise().wait.childDone == done) {
                Resume(p);
                break;
            }
        }
        return;
    }
    // Marks the suspension so that the phase now running does not resume this routine again. With
    // the counter at 7 when the phase began, the stamp becomes 8 and RunRoutines passes over it.
    e->stamp = ++W().stampCounter;
    auto& promise = e->handle.promise();
    if (promise.pendingChild) {
        Routine* child = promise.pendingChild;
        // Cleared before the child runs, so the same child cannot be scheduled twice.
        promise.pendingChild = nullptr;
        if (child->valid()) {
            Routine::Handle ch = child->Release();
            // The parent must hold the child's flag before Schedule, because the child may finish
            // in its first run and then finds its parent through this flag. The child also takes
            // the parent's owner, so both stop with that component.
            promise.wait.childDone = ch.promise().done;
            Schedule(e->owner, ch);
        } else {
            // With no child to run the wait counts as finished, and the parent comes due in the
            // next ordinary routine phase.
            promise.wait.childDone = std::make_shared<bool>(true);
        }
    }
}

// A killed routine that is still executing keeps its handle, so its entry survives until Resume
// has cleaned it up.
void Compact() {
    auto& list = W().routines;
    list.erase(std::remove_if(list.begin(), list.end(), [](auto& p) { return !p->handle; }), list.end());
}

// Works from a snapshot of ids, since resuming can add entries and move the vector's storage.
// Routines started during the phase are not in the snapshot; they have already had their first run
// in Schedule.
void RunRoutines(bool endOfFrame) {
    auto& w = W();
    uint64_t phaseStart = w.stampCounter;
    std::vector<uint64_t> ids;
    ids.reserve(w.routines.size());
    for (auto& e : w.routines) ids.push_back(e->id);
    for (uint64_t id : ids) {
        auto it = std::find_if(w.routines.begin(), w.routines.end(), [&](auto& p) { return p->id == id; });
        if (it == w.routines.end()) continue;
        RoutineEntry* e = it->get();
        if (!e->handle || e->killed || e->running || e->stamp > phaseStart) continue;
        if (!Due(*e, endOfFrame)) continue;
        Resume(e);
    }
    Compact();
}

// Gathers components parent first, then child by child. The shared pointers in dying keep each
// component alive through the callbacks that follow.
void DestroyTree(GameObject* obj, std::vector<std::shared_ptr<Component>>& dying) {
    auto kids = obj->children();
    for (auto& c : obj->components()) dying.push_back(c);
    for (auto& ch : kids) DestroyTree(ch.get(), dying);
}

}  // namespace

// ---------------------------------------------------------------- BuildScope

BuildScope::BuildScope() { ++W().buildDepth; }

// Only the outermost scope wakes components: with two scopes open, closing the inner one takes the
// depth from 2 to 1 and returns. The queue is moved out first because an Awake may build more
// objects and queue others. Weak pointers let components that died in the meantime drop out.
BuildScope::~BuildScope() {
    auto& w = W();
    if (--w.buildDepth > 0) return;
    auto queue = std::move(w.awakeQueue);
    w.awakeQueue.clear();
    for (auto& wc : queue)
        if (auto c = wc.lock()) World::WakeIfReady(c.get());
}

bool World::Building() { return W().buildDepth > 0; }

void World::QueueAwake(Component* c) { W().awakeQueue.push_back(c->self_); }

// May be called repeatedly: the flags let Awake run once and OnEnable once per enabling. An
// inactive component is left untouched, so it needs another call when its object becomes active.
void World::WakeIfReady(Component* c) {
    if (c->destroyed_ || !c->owner_ || !c->owner_->activeInHierarchy()) return;
    if (W().buildDepth > 0) {
        QueueAwake(c);
        return;
    }
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        // Awake may have destroyed the component or deactivated its object, in which case OnEnable
        // must not follow.
        if (c->destroyed_ || !c->owner_->activeInHierarchy()) return;
    }
    if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
}

// ---------------------------------------------------------------- roots

const std::vector<std::shared_ptr<GameObject>>& World::Roots() { return W().roots; }
std::vector<std::shared_ptr<GameObject>>& World::MutableRoots() { return W().roots; }

// An index outside the list means append: with 3 roots, both -1 and 5 become 3.
void World::AddRoot(std::shared_ptr<GameObject> obj, int index) {
    auto& r = W().roots;
    if (index < 0 || index > static_cast<int>(r.size())) index = static_cast<int>(r.size());
    r.insert(r.begin() + index, std::move(obj));
    NoteStructureChange();
}

// Hands the list's ownership to the caller; if the result is dropped and nobody else holds the
// object, it is freed. Gives null when obj is not a root.
std::shared_ptr<GameObject> World::TakeRoot(GameObject* obj) {
    auto& r = W().roots;
    auto it = std::find_if(r.begin(), r.end(), [&](auto& p) { return p.get() == obj; });
    if (it == r.end()) return nullptr;
    auto keep = *it;
    r.erase(it);
    NoteStructureChange();
    return keep;
}

// ---------------------------------------------------------------- routines

RoutineId World::StartRoutine(Component* owner, Routine routine) {
    // An invalid routine gives an empty id without an error, while an inactive or missing owner is
    // logged.
    if (!routine.valid()) return {};
    if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" +
                   (owner && owner->gameObject() ? owner->gameObject()->name() : std::string("?")) +
                   "' is inactive!");
        return {};
    }
    return Schedule(owner, routine.Release());
}

// Only the entry with this id is stopped; a child it awaits is an entry of its own with another
// id.
void World::StopRoutine(RoutineId id) {
    for (auto& e : W().routines)
        if (e->id == id.value) Kill(*e);
}

void World::StopRoutinesOf(const Component* owner) {
    for (auto& e : W().routines)
        if (e->owner == owner) Kill(*e);
}

bool World::IsRoutineRunning(RoutineId id) {
    for (auto& e : W().routines)
        if (e->id == id.value) return e->handle && !e->killed;
    return false;
}

size_t World::RoutineCount() {
    size_t n = 0;
    for (auto& e : W().routines) n += e->handle && !e->killed;
    return n;
}

// ---------------------------------------------------------------- destruction

void World::RequestDestroy(GameObject* obj) {
    // Requests are kept as weak pointers and carried out late in Step, so asking twice for the
    // same object does no harm: DestroyNow ignores one already destroyed.
    if (obj->destroyed()) return;
    W().pendingObjects.push_back(obj->self_);
}

void World::RequestDestroy(Component* comp) {
    if (comp->destroyed_) return;
    W().pendingComponents.push_back(comp->self_);
}

// Works in stages over the whole subtree: OnDisable runs while nothing is marked destroyed yet,
// then all objects are marked, and only then does OnDestroy run. An OnDestroy callback therefore
// sees every object of the subtree as destroyed. Components that never awoke get no OnDestroy.
void World::DestroyNow(GameObject* obj) {
    if (!obj || obj->destroyed_) return;
    NoteActivityChange();
    std::vector<std::shared_ptr<Component>> dying;
    DestroyTree(obj, dying);
    std::vector<GameObject*> objs;
    std::function<void(GameObject*)> mark = [&](GameObject* o) {
        objs.push_back(o);
        for (auto& ch : o->children_) mark(ch.get());
    };
    mark(obj);
    for (auto& c : dying) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
        StopRoutinesOf(c.get());
    }
    for (GameObject* o : objs) o->destroyed_ = true;
    // Recorded by address so that a pass of Step that is under way can skip these components
    // without touching memory that may be freed.
    for (auto& c : dying) W().destroyedInFrame.insert(c.get());
    for (auto& c : dying) {
        bool awoken = c->awoken_;
        c->destroyed_ = true;
        if (awoken) c->OnDestroy();
    }
    // Detach; the shared pointer held by the parent was the owner.
    std::shared_ptr<GameObject> keep;
    // The reference in keep delays the release of the object until this function returns, after it
    // has left its parent's or the root list.
    if (obj->parent_) {
        auto& sib = obj->parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&](auto& s) { return s.get() == obj; });
        if (it != sib.end()) {
            keep = *it;
            sib.erase(it);
        }
    } else {
        keep = TakeRoot(obj);
    }
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(const std::string& name, std::function<void()> builder) {
    W().scenes[name] = std::move(builder);
}

// Only the name is stored, so the last request in a frame wins and an empty name requests nothing.
void World::LoadScene(const std::string& name) { W().pendingScene = name; }

// An unknown name is logged and leaves the current scene as it is.
void World::LoadSceneNow(const std::string& name) {
    auto& w = W();
    auto it = w.scenes.find(name);
    if (it == w.scenes.end()) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return;
    }
    // Iterates over a copy because DestroyNow takes each root out of the real list.
    auto roots = w.roots;
    for (auto& r : roots)
        if (!r->keepOnLoad()) DestroyNow(r.get());
    w.activeScene = name;
    // Copied so that the builder may register its own scene name anew while it runs.
    auto builder = it->second;
    BuildScope scope;
    builder();
}

const std::string& World::ActiveScene() { return W().activeScene; }

// ---------------------------------------------------------------- templates

void World::RegisterTemplate(Template t) {
    // The name is copied out first, since moving t would leave no dependable key.
    std::string name = t.name;
    W().templates[name] = std::move(t);
}

// The pointer holds until the world is reset; registering the same name again changes the template
// behind it.
const Template* World::FindTemplate(const std::string& name) {
    auto it = W().templates.find(name);
    return it == W().templates.end() ? nullptr : &it->second;
}

// The scope closes on return, so the new components wake after build has set their fields, or
// later still if an outer scope is open.
GameObject* World::Instantiate(const Template& t, GameObject* parent) {
    BuildScope scope;
    GameObject* root = GameObject::Create(t.name + "(Clone)", parent);
    if (t.build) t.build(*root);
    return root;
}

GameObject* World::Instantiate(const std::string& templateName, GameObject* parent) {
    const Template* t = FindTemplate(templateName);
    if (!t) {
        Log::Error("template '" + templateName + "' is not registered");
        return nullptr;
    }
    // A copy keeps the build function alive even if it registers a template of the same name while
    // running.
    Template copy = *t;
    return Instantiate(copy, parent);
}

void World::AddFrameStartHook(std::function<void()> hook) { W().frameHooks.push_back(std::move(hook)); }
void World::AddFrameEndHook(std::function<void()> hook) { W().frameEndHooks.push_back(std::move(hook)); }

// ---------------------------------------------------------------- frame loop

void World::Step(float dt) {
    auto& w = W();
    // The scaled and real clocks advance separately: with dt 0.02 and timeScale 0.5, time grows by
    // 0.01 and unscaledTime by 0.02.
    Time::frameCount += 1;
    Time::unscaledDeltaTime = dt;
    Time::deltaTime = dt * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += dt;

    // A copy is walked, so a hook added by another hook first runs in the next frame.
    auto hooks = w.frameHooks;
    for (auto& h : hooks) h();

    auto& list = w.frameComponents;
    // Clearing an empty set still wipes its buckets: only when something is in it.
    if (!w.destroyedInFrame.empty()) w.destroyedInFrame.clear();
    // The last frame's list serves again while no object was created, added a
    // component, moved, reordered, deactivated or destroyed since.
    if (w.structureChanges != w.collectedAtStructure) {
        list.clear();
        CollectFrame(w.roots, list);
        w.collectedAtStructure = w.structureChanges;
    }
    // Every collected object was active; while nothing was deactivated, moved
    // or destroyed since, that still holds and the walk up the tree is skipped.
    const uint64_t collectedAt = w.activityChanges;

    auto each = [&](auto&& fn) {
        for (Component* c : list) {
            // This test must come first, because it compares only the address; reading a field of
            // a freed component would be invalid.
            if (!w.destroyedInFrame.empty() && w.destroyedInFrame.count(c)) continue;
            if (c->destroyed_ || !c->enabled_) continue;
            if (w.activityChanges != collectedAt && !c->owner_->activeInHierarchy()) continue;
            fn(*c);
        }
    };

    // A full pass of its own, so every Start due in this frame comes before the first Update.
    // Components created during the passes are not in the list and start in a later frame.
    each([](Component& c) {
        if (c.awoken_ && !c.started_) {
            // Set before the call so that Start cannot run twice.
            c.started_ = true;
            c.Start();
        }
    });
    each([](Component& c) {
        if (c.started_ && !c.noUpdate_) c.Update();
    });
    RunRoutines(false);
    each([](Component& c) {
        if (c.started_ && !c.noLateUpdate_) c.LateUpdate();
    });
    RunRoutines(true);

    // Moved out first, so objects that a callback asks to destroy from here on wait for the next
    // frame.
    auto pendingObjects = std::move(w.pendingObjects);
    w.pendingObjects.clear();
    for (auto& wo : pendingObjects)
        if (auto o = wo.lock()) DestroyNow(o.get());
    auto pendingComponents = std::move(w.pendingComponents);
    w.pendingComponents.clear();
    for (auto& wc : pendingComponents) {
        // This shared pointer keeps the component alive through its callbacks and its removal from
        // the owner.
        auto c = wc.lock();
        if (!c || c->destroyed_) continue;
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
        StopRoutinesOf(c.get());
        c->destroyed_ = true;
        w.destroyedInFrame.insert(c.get());
        if (c->awoken_) c->OnDestroy();
        auto& comps = c->owner_->components_;
        comps.erase(std::remove(comps.begin(), comps.end(), c), comps.end());
        NoteStructureChange();
    }

    // No later pass of this frame needs these addresses, and a new component may be given a freed
    // one.
    if (!w.destroyedInFrame.empty()) w.destroyedInFrame.clear();

    if (!w.pendingScene.empty()) {
        std::string name = std::move(w.pendingScene);
        w.pendingScene.clear();
        LoadSceneNow(name);
    }

    for (size_t i = 0; i < w.frameEndHooks.size(); ++i) w.frameEndHooks[i]();
}

// Walks depth first, each object before its children, and an inactive object hides its whole
// subtree. Disabled components are still collected, because Step tests enabled_ at each call and
// enabling one then needs no new list.
void World::CollectFrame(const std::vector<std::shared_ptr<GameObject>>& list, std::vector<Component*>& out) {
    for (auto& o : list) {
        if (!o->activeSelf() || o->destroyed()) continue;
        for (auto& c : o->components()) {
            // Started, and Update and LateUpdate are the empty defaults: nothing left to call.
            if (c->started_ && c->noUpdate_ && c->noLateUpdate_) continue;
            out.push_back(c.get());
        }
        CollectFrame(o->children(), out);
    }
}

// Raises both counters: lost activity also changes which components belong in the list.
void World::NoteActivityChange() {
    ++W().activityChanges;
    ++W().structureChanges;
}

void World::NoteStructureChange() { ++W().structureChanges; }

// Objects go first, while routines and hooks still exist for their callbacks. The routine id
// counter is not reset, so an id kept from before cannot match a new routine.
void World::Reset() {
    auto& w = W();
    auto roots = w.roots;
    for (auto& r : roots) DestroyNow(r.get());
    w.roots.clear();
    // Frames must be destroyed by hand before the entries go, since clearing the list would not
    // free them.
    for (auto& e : w.routines)
        if (e->handle && !e->running) e->handle.destroy();
    w.routines.clear();
    w.scenes.clear();
    w.templates.clear();
    w.frameHooks.clear();
    w.frameEndHooks.clear();
    w.activeScene.clear();
    w.pendingScene.clear();
    w.pendingObjects.clear();
    w.pendingComponents.clear();
    w.awakeQueue.clear();
    w.frameComponents.clear();
    w.collectedAtStructure = ~0ull;
    w.buildDepth = 0;
    Time::Reset();
}

}  // namespace engine
