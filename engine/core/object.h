#pragma once
// Scene objects: GameObject (name, tag, active flag, parent, ordered children,
// components), Component with its hooks, Transform, and weak handles.
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Component;

// A weak handle to an object or component that may be destroyed: it reads as
// empty once the target is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    explicit Ref(std::weak_ptr<T> p) : ptr_(std::move(p)) {}
    T* get() const {
        auto s = ptr_.lock();
        return s ? s.get() : nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return !ptr_.expired(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    void reset() { ptr_.reset(); }

private:
    std::weak_ptr<T> ptr_;
};

// Position, rotation (Euler degrees, applied z, then x, then y), scale, and the
// rectangle (size and pivot) that UI elements and raycasts use. All in one 2D
// space of reference units; z only orders nothing and is kept for completeness.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    glm::vec3 localPosition{0.f};
    glm::vec3 localEulerAngles{0.f};
    glm::vec3 localScale{1.f};
    glm::vec2 size{0.f};        // width and height of the rectangle
    glm::vec2 pivot{0.5f};      // 0..1 inside the rectangle; the position is the pivot

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;
    glm::vec3 position() const;
    void SetPosition(glm::vec3 world);
    void SetPosition(glm::vec2 world) { SetPosition(glm::vec3(world, position().z)); }
    glm::vec3 lossyScale() const;
    // World z rotation in degrees (sum of the chain), for 2D drawing.
    float worldRotationZ() const;
    // True when the chain mirrors x (a 180-degree turn about y or a negative scale).
    bool mirroredX() const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformPoint(glm::vec3 local) const;

    // The rectangle in world space (axis-aligned; rotation about z is ignored).
    struct Rect {
        glm::vec2 min, max;
        bool Contains(glm::vec2 p) const {
            return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
        }
        glm::vec2 center() const { return (min + max) * 0.5f; }
    };
    Rect WorldRect() const;

    // Child lookup by name or path "A/B/C" below this transform.
    GameObject* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    int childCount() const;
    GameObject* GetChild(int index) const;

private:
    GameObject& owner_;
};

class Component {
public:
    // What a pointer raycast looks for on an object, set once by the UI
    // classes, so that the raycast walks components without asking each one
    // for its type.
    enum class RaycastRole : unsigned char { None, Graphic, Mask, Group };

    explicit Component(RaycastRole role = RaycastRole::None) : raycastRole_(role) {}
    virtual ~Component() = default;
    RaycastRole raycastRole() const { return raycastRole_; }

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Destroyed (its object may still be there until the end of the frame).
    bool destroyed() const { return destroyed_; }
    bool isActiveAndEnabled() const;

    // Routines run on this component and stop when its object is destroyed or
    // deactivated.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    // Calls fn after delay seconds of game time; repeating every rate seconds.
    RoutineId Invoke(std::function<void()> fn, float delay);
    RoutineId InvokeRepeating(std::function<void()> fn, float delay, float rate);
    void CancelInvoke();

    // Named methods that host callbacks and SendMessage reach.
    void RegisterMessage(std::string method, std::function<void(const std::string&)> fn);

    template <class T>
    Ref<T> ref() {
        return Ref<T>(std::weak_ptr<T>(std::static_pointer_cast<T>(self_.lock())));
    }

    // Hooks, in the order the frame loop calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A component that does not override these is left out of the frame's
    // passes once it has been called: the frame loop visits only components
    // with work to do.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;
    RaycastRole raycastRole_ = RaycastRole::None;
    GameObject* owner_ = nullptr;
    std::weak_ptr<Component> self_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyed_ = false;
    bool noUpdate_ = false;      // Update is the empty default
    bool noLateUpdate_ = false;  // LateUpdate is the empty default
    std::unordered_map<std::string, std::function<void(const std::string&)>> messages_;
    std::vector<RoutineId> invokes_;
};

class GameObject {
public:
    // Creates an object under parent, or as a root of the world.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Destruction at the end of the frame (the object still works until then).
    static void Destroy(GameObject* obj);
    static void Destroy(Component* comp);
    // Destruction now: hooks run and the object is freed before returning.
    static void DestroyImmediate(GameObject* obj);
    // First active object of that name anywhere, or a path "A/B/C" from it.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // Keeps a root object alive across scene loads.
    static void DontDestroyOnLoad(GameObject* obj);

    explicit GameObject(std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::string tag = "Untagged";
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);
    bool destroyed() const { return destroyed_; }
    bool keepOnLoad() const { return keepOnLoad_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    // Moves the object under a new parent (nullptr: a root), at index or last.
    void SetParent(GameObject* parent, int index = -1);
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    // Full path from the root, "Root/Panel/Button".
    std::string path() const;

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_shared<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::static_pointer_cast<Component>(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Calls the named method registered by a component of this object; false
    // when none has it.
    bool SendMessage(const std::string& method, const std::string& arg);

    Ref<GameObject> ref() { return Ref<GameObject>(self_); }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::shared_ptr<Component> c);
    void PropagateActive(bool becameActive);
    // Brings inHierarchy_ of this object and its subtree up to date after its
    // own flag or its parent changed.
    void RefreshInHierarchy();

    std::string name_;
    bool activeSelf_ = true;
    bool inHierarchy_ = true;  // this object and every ancestor are active (kept on every change)
    bool destroyed_ = false;
    bool keepOnLoad_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    std::weak_ptr<GameObject> self_;
};

}  // namespace engine
