#include "engine/core/routine.h"

#include <exception>

#include "engine/core/time.h"
#include "engine/sys/log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = RoutineWait{};
    wait.kind = RoutineWait::Kind::NextFrame;
    wait.frame = Time::frameCount;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    wait = RoutineWait{};
    wait.kind = RoutineWait::Kind::EndOfFrame;
    wait.frame = Time::frameCount;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = RoutineWait{};
    wait.kind = RoutineWait::Kind::Seconds;
    wait.frame = Time::frameCount;
    wait.deadline = Time::time + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
    wait = RoutineWait{};
    wait.kind = RoutineWait::Kind::RealSeconds;
    wait.frame = Time::frameCount;
    wait.deadline = Time::unscaledTime + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = RoutineWait{};
    wait.kind = RoutineWait::Kind::Until;
    wait.frame = Time::frameCount;
    wait.until = std::move(w.condition);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
    wait = RoutineWait{};
    wait.kind = RoutineWait::Kind::Until;
    wait.frame = Time::frameCount;
    wait.until = [c = std::move(w.condition)] { return !c(); };
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine&& child) {
    wait = RoutineWait{};
    wait.kind = RoutineWait::Kind::Child;
    wait.frame = Time::frameCount;
    pendingChild = &child;
    return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

}  // namespace engine
