#pragma once
// The world: root objects, scenes loaded by name, templates, the routine
// scheduler and the frame loop.
//
// Frame order (World::Step):
//   1. frame-start hooks (host messages delivered, web transfers pumped)
//   2. Start of components that have not started
//   3. Update of active, enabled components in tree order
//   4. routines resumed
//   5. LateUpdate in tree order
//   6. end-of-frame routines resumed
//   7. destructions carried out
//   8. a requested scene load carried out
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

// A template builds an object tree below the root it is given.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
};

// While a build scope is open, Awake and OnEnable of new components wait until
// the outermost scope closes, so a builder can set fields first (as a loaded
// scene or template would have them).
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

class World {
public:
    // Advances one frame of dt real seconds.
    static void Step(float dt);
    // Destroys every object and forgets scenes, templates, hooks and time.
    static void Reset();

    static const std::vector<std::shared_ptr<GameObject>>& Roots();

    static void RegisterScene(const std::string& name, std::function<void()> builder);
    // Loads at the end of the current frame: every root not kept alive is
    // destroyed, then the scene's builder runs.
    static void LoadScene(const std::string& name);
    // Loads at once (for the first scene of a program and for tests).
    static void LoadSceneNow(const std::string& name);
    static const std::string& ActiveScene();

    static void RegisterTemplate(Template t);
    static const Template* FindTemplate(const std::string& name);
    // Builds a copy of the template under parent; the root is named "<name>(Clone)".
    static GameObject* Instantiate(const Template& t, GameObject* parent = nullptr);
    static GameObject* Instantiate(const std::string& templateName, GameObject* parent = nullptr);

    // Called at the start of every frame, in the order added.
    static void AddFrameStartHook(std::function<void()> hook);
    // Called at the end of every frame, after the destructions, in the order added.
    static void AddFrameEndHook(std::function<void()> hook);

    // Routine scheduler, used by Component.
    static RoutineId StartRoutine(Component* owner, Routine routine);
    static void StopRoutine(RoutineId id);
    static void StopRoutinesOf(const Component* owner);
    static bool IsRoutineRunning(RoutineId id);
    static size_t RoutineCount();

    // Destruction requests, used by GameObject.
    static void RequestDestroy(GameObject* obj);
    static void RequestDestroy(Component* comp);
    static void DestroyNow(GameObject* obj);

    // Components created inside a build scope, woken when it closes.
    static void QueueAwake(Component* c);
    static bool Building();
    static void WakeIfReady(Component* c);

    // Internal: root list management.
    static void AddRoot(std::shared_ptr<GameObject> obj, int index = -1);
    static std::shared_ptr<GameObject> TakeRoot(GameObject* obj);
    static std::vector<std::shared_ptr<GameObject>>& MutableRoots();
    // Internal: an object was deactivated, moved to another parent or destroyed.
    static void NoteActivityChange();
    // Internal: an object or component was added, or siblings were reordered.
    static void NoteStructureChange();

private:
    friend class BuildScope;
    // The components a frame visits, in tree order, under the active objects
    // of list (those with nothing left to call are left out).
    static void CollectFrame(const std::vector<std::shared_ptr<GameObject>>& list, std::vector<Component*>& out);
};

}  // namespace engine
