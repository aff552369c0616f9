/*
 * Walks and edits a tree of objects in which each parent owns its children through shared
 * pointers, the World owns the roots, and links upward are plain pointers. World-space values are
 * computed on demand by climbing that parent chain, so nothing needs refreshing after a transform
 * field changes. Activity is different: it is cached in inHierarchy_, and changes of active flag
 * or parent first update that cache through the subtree and then run the component hooks.
 * Routines, waking and destruction are passed on to the World, which is also told when the
 * structure or activity changes.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/world.h"
#include "engine/sys/log.h"

namespace engine {

// ---------------------------------------------------------------- Transform

Transform* Transform::parent() const {
    return owner_.parent_ ? &owner_.parent_->transform_ : nullptr;
}

namespace {

// Turns v by the Euler angles (degrees; z, then x, then y) as LocalMatrix does.
// Most objects of a 2D scene are not turned, or only about z: those skip the
// general matrix and its six trigonometric calls.
glm::vec3 Turn(const glm::vec3& euler, glm::vec3 v) {
    // With only a z angle this is a plain 2D rotation: z = 90 turns (1, 0, 0) into (0, 1, 0) and
    // leaves v.z alone.
    if (euler.x == 0.f && euler.y == 0.f) {
        if (euler.z == 0.f) return v;
        float r = glm::radians(euler.z);
        float c = std::cos(r), s = std::sin(r);
        return {c * v.x - s * v.y, s * v.x + c * v.y, v.z};
    }
    glm::vec3 r = glm::radians(euler);
    return glm::vec3(glm::eulerAngleYXZ(r.y, r.x, r.z) * glm::vec4(v, 0.f));
}

// Applies a transform's local translation, turn and scale to a point of its space.
glm::vec3 ApplyLocal(const Transform& t, glm::vec3 p) {
    // The order matters: with scale 2, a z turn of 90 and position (5, 0, 0), the point (1, 0, 0)
    // becomes (2, 0, 0), then (0, 2, 0), then (5, 2, 0).
    return Turn(t.localEulerAngles, p * t.localScale) + t.localPosition;
}

}  // namespace

glm::mat4 Transform::LocalMatrix() const {
    const glm::vec3& e = localEulerAngles;
    glm::mat4 m(1.f);
    if (e.x == 0.f && e.y == 0.f) {
        if (e.z != 0.f) {
            float r = glm::radians(e.z);
            float c = std::cos(r), s = std::sin(r);
            m[0] = glm::vec4(c, s, 0.f, 0.f);
            m[1] = glm::vec4(-s, c, 0.f, 0.f);
        }
        // Scaling the columns equals multiplying by a scale matrix on the right, so points are
        // scaled before they are turned, as in the general branch below.
        m[0] *= localScale.x;
        m[1] *= localScale.y;
        m[2] *= localScale.z;
        m[3] = glm::vec4(localPosition, 1.f);
        return m;
    }
    glm::vec3 r = glm::radians(e);
    m = glm::translate(m, localPosition);
    m = m * glm::eulerAngleYXZ(r.y, r.x, r.z);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::LocalToWorld() const {
    glm::mat4 m = LocalMatrix();
    // Each ancestor is multiplied on the left, so the root's transform is applied last.
    for (const GameObject* p = owner_.parent_; p; p = p->parent_)
        m = p->transform_.LocalMatrix() * m;
    return m;
}

glm::vec3 Transform::position() const {
    // localPosition is already in the parent's space, so the walk starts at the parent and the
    // object's own turn and scale play no part.
    glm::vec3 p = localPosition;
    for (const GameObject* o = owner_.parent_; o; o = o->parent_) p = ApplyLocal(o->transform_, p);
    return p;
}

void Transform::SetPosition(glm::vec3 world) {
    if (!owner_.parent_) {
        localPosition = world;
        return;
    }
    // Without a turn anywhere above, world = local * scale + offset over the chain.
    glm::vec3 scale(1.f), offset(0.f);
    bool turned = false;
    for (const GameObject* o = owner_.parent_; o && !turned; o = o->parent_) {
        const Transform& t = o->transform_;
        turned = t.localEulerAngles != glm::vec3(0.f);
        scale *= t.localScale;
        // The offset gathered so far lies inside this ancestor, so it is scaled before the
        // ancestor's position is added. With a parent at 10 scaled by 2 under a grandparent at 1
        // scaled by 3, the offset goes 10, then 31, and the scale is 6; world 43 then gives local
        // (43 - 31) / 6 = 2.
        offset = offset * t.localScale + t.localPosition;
    }
    if (!turned && scale.x != 0.f && scale.y != 0.f && scale.z != 0.f) {
        localPosition = (world - offset) / scale;
        return;
    }
    // The parent's matrix is inverted, not this object's, because localPosition is measured in the
    // parent's space. A parent exists here, since roots returned at the top.
    localPosition = glm::vec3(glm::inverse(parent()->LocalToWorld()) * glm::vec4(world, 1.f));
}

// Multiplies scales axis by axis and ignores turns: a child turned by 90 degrees about z under a
// parent scaled (2, 1, 1) still reports x as doubled.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale;
    for (const GameObject* p = owner_.parent_; p; p = p->parent_) s *= p->transform_.localScale;
    return s;
}

float Transform::worldRotationZ() const {
    float z = 0;
    // The sum is not wrapped, so 270 under 180 gives 450. Turns about x and y are left out.
    for (const GameObject* o = &owner_; o; o = o->parent_) z += o->transform_.localEulerAngles.z;
    return z;
}

// Carries the local x axis through the chain, without translations, and looks at which way it
// points at the end. Two mirrors cancel out, and a z turn of 180 degrees also counts as mirrored.
bool Transform::mirroredX() const {
    glm::vec3 x(1.f, 0.f, 0.f);
    for (const GameObject* o = &owner_; o; o = o->parent_)
        x = Turn(o->transform_.localEulerAngles, x * o->transform_.localScale);
    return x.x < 0;
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1.f));
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    for (const GameObject* o = &owner_; o; o = o->parent_) local = ApplyLocal(o->transform_, local);
    return local;
}

Transform::Rect Transform::WorldRect() const {
    glm::vec3 p = position();
    // A negative scale must not give a negative size, or min and max would swap; mirroring is
    // handled through the pivot instead.
    glm::vec3 s = glm::abs(lossyScale());
    glm::vec2 sz = size * glm::vec2(s);
    glm::vec2 piv = pivot;
    // For width 100, pivot 0.25 and x scale -1 at position 0, the pivot becomes 0.75 and the
    // rectangle spans -75 to 25 instead of -25 to 75.
    if (mirroredX()) piv.x = 1.f - piv.x;
    glm::vec2 min = glm::vec2(p) - sz * piv;
    return Rect{min, min + sz};
}

// Descends one name at a time and returns this object for an empty path. Inactive children are
// found too. Among siblings of equal name the first one is taken for good: if it lacks the rest of
// the path the result is null, even if a later one has it.
GameObject* Transform::Find(std::string_view path) const {
    const GameObject* cur = &owner_;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        GameObject* next = nullptr;
        for (auto& c : cur->children_)
            if (!c->destroyed_ && c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

namespace {
// Returns the live list that owns the object, so edits made through it change the tree itself.
std::vector<std::shared_ptr<GameObject>>& SiblingsOf(GameObject& o) {
    return o.parent() ? const_cast<std::vector<std::shared_ptr<GameObject>>&>(o.parent()->children())
                      : World::MutableRoots();
}
}  // namespace

int Transform::GetSiblingIndex() const {
    auto& sib = SiblingsOf(owner_);
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == &owner_) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& sib = SiblingsOf(owner_);
    int cur = GetSiblingIndex();
    if (cur < 0) return;
    // Erasing drops the list's ownership, so this copy keeps the object, and this transform inside
    // it, alive until it is inserted again.
    auto keep = sib[static_cast<size_t>(cur)];
    sib.erase(sib.begin() + cur);
    // The index counts places after the removal: with four siblings, three remain, so an index of
    // 9 becomes 3, the last place.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, keep);
    if (index != cur) World::NoteStructureChange();
}

// The huge index relies on the clamp in SetSiblingIndex to land at the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
int Transform::childCount() const { return static_cast<int>(owner_.children_.size()); }
GameObject* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return owner_.children_[static_cast<size_t>(index)].get();
}

// ---------------------------------------------------------------- Component

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before the component is attached only the flag is recorded; Attach deals with waking later.
    if (!owner_ || destroyed_) return;
    if (on) {
        World::WakeIfReady(this);
    } else if (enabledCalled_) {
        // Cleared before the hook runs, so that a hook which deactivates its own object does not
        // get OnDisable a second time from PropagateActive.
        enabledCalled_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) { return World::StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { World::StopRoutine(id); }
void Component::StopAllRoutines() { World::StopRoutinesOf(this); }

namespace {
Routine InvokeAfter(std::function<void()> fn, float delay) {
    co_await WaitSeconds(delay);
    if (fn) fn();
}
// Runs until it is stopped or fn throws. Each wait counts from the moment the previous call
// returned: delay 2 and rate 0.5 aim at 2, 2.5 and 3 seconds, and a late frame shifts the calls
// after it.
Routine InvokeEvery(std::function<void()> fn, float delay, float rate) {
    co_await WaitSeconds(delay);
    for (;;) {
        if (fn) fn();
        co_await WaitSeconds(rate);
    }
}
}  // namespace

RoutineId Component::Invoke(std::function<void()> fn, float delay) {
    RoutineId id = StartRoutine(InvokeAfter(std::move(fn), delay));
    if (id) invokes_.push_back(id);
    return id;
}

RoutineId Component::InvokeRepeating(std::function<void()> fn, float delay, float rate) {
    RoutineId id = StartRoutine(InvokeEvery(std::move(fn), delay, rate));
    if (id) invokes_.push_back(id);
    return id;
}

// Stops only what Invoke and InvokeRepeating started; routines started directly go on.
void Component::CancelInvoke() {
    for (auto id : invokes_) World::StopRoutine(id);
    invokes_.clear();
}

void Component::RegisterMessage(std::string method, std::function<void(const std::string&)> fn) {
    // Registering a name again replaces the earlier handler.
    messages_[std::move(method)] = std::move(fn);
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    auto obj = std::make_shared<GameObject>(std::move(name));
    // The object holds only a weak pointer to itself; a shared one would keep it alive forever.
    // ref() depends on this being set.
    obj->self_ = obj;
    GameObject* raw = obj.get();
    if (parent) {
        raw->parent_ = parent;
        // A new object's own flag is on, so its state in the hierarchy is simply that of its
        // parent.
        raw->inHierarchy_ = parent->inHierarchy_;
        parent->children_.push_back(std::move(obj));
        World::NoteStructureChange();
    } else {
        World::AddRoot(std::move(obj));
    }
    return raw;
}

void GameObject::Destroy(GameObject* obj) {
    if (obj) World::RequestDestroy(obj);
}
void GameObject::Destroy(Component* comp) {
    if (comp) World::RequestDestroy(comp);
}
void GameObject::DestroyImmediate(GameObject* obj) {
    if (obj) World::DestroyNow(obj);
}

namespace {
// Searches depth first, a parent before its children, and skips an inactive object with its whole
// subtree.
GameObject* FindByName(const std::vector<std::shared_ptr<GameObject>>& list, std::string_view name,
                       std::string_view rest) {
    for (auto& o : list) {
        if (o->destroyed() || !o->activeSelf()) continue;
        if (o->name() == name) {
            if (rest.empty()) return o.get();
            // A match whose remaining path fails does not end the search, so "A/B" can still be
            // found under a later A. The activity check is needed because Transform::Find also
            // returns inactive children.
            if (GameObject* hit = o->transform().Find(rest); hit && hit->activeInHierarchy()) return hit;
        }
        if (GameObject* hit = FindByName(o->children(), name, rest)) return hit;
    }
    return nullptr;
}
void CollectTag(const std::vector<std::shared_ptr<GameObject>>& list, std::string_view tag,
                std::vector<GameObject*>& out) {
    for (auto& o : list) {
        if (o->destroyed() || !o->activeSelf()) continue;
        if (o->tag == tag) out.push_back(o.get());
        CollectTag(o->children(), tag, out);
    }
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    return FindByName(World::Roots(), first, rest);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    CollectTag(World::Roots(), tag, out);
    return out;
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // The mark goes on the topmost ancestor, whichever object of the tree was passed.
    GameObject* root = obj;
    while (root->parent_) root = root->parent_;
    root->keepOnLoad_ = true;
}

bool GameObject::activeInHierarchy() const { return inHierarchy_ && !destroyed_; }

void GameObject::RefreshInHierarchy() {
    bool now = activeSelf_ && (!parent_ || parent_->inHierarchy_);
    // Descendants depend on this object only through inHierarchy_, so an unchanged value means the
    // subtree is already right. The flag is set before the recursion because the children read it.
    if (now == inHierarchy_) return;
    inHierarchy_ = now;
    for (auto& ch : children_) ch->RefreshInHierarchy();
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on || destroyed_) return;
    bool was = activeInHierarchy();
    activeSelf_ = on;
    // The whole subtree is updated before any hook runs, so hooks that ask activeInHierarchy see
    // the final state.
    RefreshInHierarchy();
    World::NoteActivityChange();
    bool now = activeInHierarchy();
    // Under an inactive parent only the object's own flag changes, and no hooks run.
    if (was != now) PropagateActive(now);
}

void GameObject::PropagateActive(bool becameActive) {
    // Hooks may add components or move children, which would invalidate iteration over the member
    // lists. The copies also keep their entries alive meanwhile.
    auto comps = components_;
    for (auto& c : comps) {
        if (c->destroyed_) continue;
        if (becameActive) {
            World::WakeIfReady(c.get());
        } else {
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            World::StopRoutinesOf(c.get());
        }
    }
    auto kids = children_;
    // A child whose own flag is off was inactive before and stays so, so its subtree has nothing
    // to be told.
    for (auto& ch : kids)
        if (ch->activeSelf_ && !ch->destroyed_) ch->PropagateActive(becameActive);
}

// Moves the object without touching its local transform, so its world position follows the new
// parent. Both early returns for an object missing from its list come before any state changes.
void GameObject::SetParent(GameObject* newParent, int index) {
    if (newParent == this) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    bool was = activeInHierarchy();
    std::shared_ptr<GameObject> keep;
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&](auto& s) { return s.get() == this; });
        if (it == sib.end()) return;
        keep = *it;
        sib.erase(it);
    } else {
        keep = World::TakeRoot(this);
        if (!keep) return;
    }
    parent_ = newParent;
    RefreshInHierarchy();
    World::NoteActivityChange();
    if (newParent) {
        auto& sib = newParent->children_;
        // The object has already left its old list, so under the same parent the index counts only
        // the others: the first of three children moved to index 2 ends up last.
        if (index < 0 || index > static_cast<int>(sib.size())) index = static_cast<int>(sib.size());
        sib.insert(sib.begin() + index, std::move(keep));
    } else {
        World::AddRoot(std::move(keep), index);
    }
    bool now = activeInHierarchy();
    // Hooks come last, when the object is in its new list and parent and path are settled.
    if (was != now) PropagateActive(now);
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

void GameObject::Attach(std::shared_ptr<Component> c) {
    // Owner and self handle are set before waking, because hooks may use gameObject() and ref().
    c->owner_ = this;
    c->self_ = c;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    World::NoteStructureChange();
    if (World::Building()) {
        World::QueueAwake(raw);
    } else {
        World::WakeIfReady(raw);
    }
}

// Only the first component, in order of attachment, that registered the method is called.
bool GameObject::SendMessage(const std::string& method, const std::string& arg) {
    auto comps = components_;
    for (auto& c : comps) {
        if (c->destroyed_) continue;
        auto it = c->messages_.find(method);
        if (it != c->messages_.end()) {
            // The copy keeps the running handler alive if it registers a replacement for its own
            // name.
            auto fn = it->second;
            fn(arg);
            return true;
        }
    }
    return false;
}

}  // namespace engine
