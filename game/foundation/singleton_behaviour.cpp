/*
 * Counts the live components of one class across the whole object tree and logs an error when a
 * service class has more than one. SingletonBehaviour::Awake passes the results of CountLive and
 * ShortTypeName to Check.
 */
#include "game/foundation/singleton_behaviour.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/world.h"
#include "engine/sys/log.h"

namespace game {
namespace detail {
namespace {
int CountIn(const engine::GameObject& obj, bool (*isT)(const engine::Component*)) {
    int count = 0;
    // A destroyed object's own components are not counted, but its children are still visited.
    if (!obj.destroyed()) {
        for (const engine::Component* c : obj.GetComponents<engine::Component>())
            if (isT(c)) ++count;
    }
    for (const auto& child : obj.children()) count += CountIn(*child, isT);
    return count;
}
}  // namespace

int CountLive(bool (*isT)(const engine::Component*)) {
    int count = 0;
    for (const auto& root : engine::World::Roots()) count += CountIn(*root, isT);
    return count;
}

std::string ShortTypeName(const char* mangled) {
    int status = 0;
    // The demangler's buffer comes from malloc, hence std::free; if demangling fails, the mangled
    // name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Turns "game::AudioManager" into "AudioManager".
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}
}  // namespace detail

void MultiObjectsOfSingletonBehaviourCreated::Check(int count, const std::string& className) {
    if (count >= 2)
        engine::Log::Error("Multi objects of singleton behaviour type " + className +
                           " has been created.Count:" + std::to_string(count));
}

}  // namespace game
