#pragma once
// Routines: step sequences written as C++20 coroutines that resume on later
// frames. A routine belongs to a component; it stops when that component's
// object is destroyed or deactivated.
//
//     engine::Routine Blink(Image* img) {
//         for (int i = 0; i < 3; ++i) {
//             img->gameObject()->SetActive(false);
//             co_await engine::WaitSeconds(0.2f);
//             img->gameObject()->SetActive(true);
//             co_await engine::NextFrame();
//         }
//     }
//     component->StartRoutine(Blink(image));
//
// A routine runs at once up to its first co_await. Parameters are copied into
// the coroutine frame; lambdas with captures must not be coroutines (their
// captures die with the lambda), pass what they need as parameters instead.
// Never write a capturing lambda inside a co_await expression (as in
// `co_await WaitUntil([p] { ... })`, or as an argument of an awaited routine):
// GCC 12 destroys such a temporary twice, which frees what it captured while it
// is still in use. Name it first: `auto ready = [p] { ... }; co_await WaitUntil(ready);`.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, EndOfFrame, Seconds, RealSeconds, Until, Child };
    Kind kind = Kind::NextFrame;
    int64_t frame = 0;     // frame in which the routine suspended
    double deadline = 0;   // Seconds / RealSeconds
    std::function<bool()> until;
    std::shared_ptr<bool> childDone;
};

struct NextFrame {};
struct EndOfFrame {};
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
};
struct WaitRealSeconds {
    float seconds;
    explicit WaitRealSeconds(float s) : seconds(s) {}
};
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
};
struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineWait wait;
        std::shared_ptr<bool> done = std::make_shared<bool>(false);
        // A child routine awaited by this one, handed to the scheduler.
        Routine* pendingChild = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            *done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(EndOfFrame);
        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitRealSeconds w);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitWhile w);
        // co_await another routine: it starts now and this one resumes when it ends.
        std::suspend_always await_transform(Routine&& child);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine over to the scheduler.
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Identifies a started routine so that it can be stopped.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

}  // namespace engine
