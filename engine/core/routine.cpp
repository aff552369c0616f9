/*
 * Records what a suspended routine is waiting for and manages ownership of its coroutine. Each
 * co_await picks an await_transform overload, which fills the promise's wait and always suspends;
 * whoever resumes the handle has to check that wait first. A Routine destroys its coroutine unless
 * Release has handed it over.
 */
#include "engine/core/routine.h"

#include <exception>

#include "engine/core/time.h"
#include "engine/sys/log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing gives access to the current exception's type. Once this returns, the
        // coroutine reaches final_suspend and sets done, as after a normal end.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
}

namespace {
// A fresh wait of that kind, stamped with the frame in which it began.
RoutineWait Begin(RoutineWait::Kind kind) {
    RoutineWait w;
    w.kind = kind;
    w.frame = Time::frameCount;
    return w;
}
}  // namespace

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Begin(RoutineWait::Kind::NextFrame);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    wait = Begin(RoutineWait::Kind::EndOfFrame);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = Begin(RoutineWait::Kind::Seconds);
    // The deadline is absolute and in game time; WaitRealSeconds uses the unscaled clock instead.
    wait.deadline = Time::time + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
    wait = Begin(RoutineWait::Kind::RealSeconds);
    wait.deadline = Time::unscaledTime + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = Begin(RoutineWait::Kind::Until);
    wait.until = std::move(w.condition);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
    wait = Begin(RoutineWait::Kind::Until);
    // Stored as a negated Until, so only one kind of condition needs testing.
    wait.until = [c = std::move(w.condition)] { return !c(); };
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine&& child) {
    wait = Begin(RoutineWait::Kind::Child);
    // Only the address is kept: an awaited temporary lives in the suspended coroutine's frame
    // until the co_await expression finishes.
    pendingChild = &child;
    return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The coroutine held so far is freed first, or its frame would leak.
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
