#pragma once
// Base of every long-lived service: one live object per class, reached through
// Instance(). There is no lazy creation; before the service's object exists,
// Instance() is nullptr.
#include <string>

#include "engine/core/object.h"

namespace game {

namespace detail {
// Counts the live components of a class anywhere in the world.
int CountLive(bool (*isT)(const engine::Component*));
// Unqualified class name of a type ("AudioManager").
std::string ShortTypeName(const char* mangled);
}  // namespace detail

class MultiObjectsOfSingletonBehaviourCreated {
public:
    // Logs an error when two or more live objects of the class exist.
    static void Check(int count, const std::string& className);
};

template <class T>
class SingletonBehaviour : public engine::Component {
public:
    static T* Instance() { return s_instance; }

    // The duplicate check, then this object becomes the instance unless one exists.
    // Services do their own creation work in OnSingletonAwake.
    void Awake() final {
        MultiObjectsOfSingletonBehaviourCreated::Check(
            detail::CountLive(
                [](const engine::Component* c) { return dynamic_cast<const T*>(c) != nullptr; }),
            detail::ShortTypeName(typeid(T).name()));
        if (!s_instance) s_instance = static_cast<T*>(this);
        OnSingletonAwake();
    }

    // A destroyed duplicate leaves the live instance in place.
    void OnDestroy() final {
        OnSingletonDestroy();
        if (s_instance == this) s_instance = nullptr;
    }

protected:
    virtual void OnSingletonAwake() {}
    virtual void OnSingletonDestroy() {}

private:
    static inline T* s_instance = nullptr;
};

}  // namespace game
