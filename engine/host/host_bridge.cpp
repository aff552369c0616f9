/*
 * Carries calls out to a replaceable host and messages back in from it. Outgoing calls run at once
 * on the caller's thread and turn a missing host or an exception into a logged error and an empty
 * value, which the typed variants replace with a default. Incoming messages may be posted from
 * other threads; they wait in a locked queue until DeliverPending hands them to the dispatcher in
 * the order posted.
 */
#include "engine/host/host_bridge.h"

#include <deque>
#include <exception>
#include <mutex>

#include "engine/sys/format.h"
#include "engine/sys/log.h"

namespace engine {
namespace {

// The host and the dispatcher belong to the main thread; only the message
// queue is shared with the threads a host may post from.
struct BridgeState {
    std::shared_ptr<Host> host;
    HostBridge::Dispatcher dispatcher;
    HostBridge::DeliveryTap tap;
    // Set while a batch is handed out, so that a nested DeliverPending returns at once.
    bool delivering = false;

    std::mutex queueMutex;
    std::deque<HostMessage> queue;
};

BridgeState& State() {
    static BridgeState state;
    return state;
}

// The call's result when it holds T; otherwise an error line and the default.
template <class T>
T Typed(const std::string& method, const std::vector<HostValue>& args, const char* typeName,
        T fallback) {
    // The type must match exactly, with no conversion: an int result where a float is expected
    // gives the fallback.
    HostValue result = HostBridge::Call(method, args);
    if (auto* value = std::get_if<T>(&result)) return *value;
    // An empty result without a host was already reported by Call.
    if (HostBridge::GetHost())
        Log::ErrorFormat("HostBridge: {0} returned {1} where {2} was expected", method,
                         HostValueText(result), typeName);
    return fallback;
}

}  // namespace

// Like its siblings below, reads the value without logging; an empty value or another type gives
// the fallback.
int AsInt(const HostValue& value, int fallback) {
    auto* v = std::get_if<int>(&value);
    return v ? *v : fallback;
}
float AsFloat(const HostValue& value, float fallback) {
    auto* v = std::get_if<float>(&value);
    return v ? *v : fallback;
}
bool AsBool(const HostValue& value, bool fallback) {
    auto* v = std::get_if<bool>(&value);
    return v ? *v : fallback;
}
std::string AsString(const HostValue& value, const std::string& fallback) {
    auto* v = std::get_if<std::string>(&value);
    return v ? *v : fallback;
}

// Strings are quoted so that a log line tells the text "1" from the number 1.
std::string HostValueText(const HostValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const { return FloatText(v); }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(const std::string& v) const { return "\"" + v + "\""; }
    };
    return std::visit(Visitor{}, value);
}

Host::~Host() = default;

void HostBridge::SetHost(std::shared_ptr<Host> host) {
    State().host = std::move(host);
}

std::shared_ptr<Host> HostBridge::GetHost() {
    return State().host;
}

// Exceptions from the host stop here and become an empty value, so callers need no handler of
// their own.
HostValue HostBridge::Call(const std::string& method, const std::vector<HostValue>& args) {
    auto host = State().host;  // kept alive even if the call replaces the host
    if (!host) {
        Log::ErrorFormat("HostBridge: no host for call {0}", method);
        return {};
    }
    try {
        return host->Call(method, args);
    } catch (const std::exception& e) {
        Log::ErrorFormat("HostBridge: host call {0} failed: {1}", method, e.what());
        return {};
    } catch (...) {
        Log::ErrorFormat("HostBridge: host call {0} failed", method);
        return {};
    }
}

int HostBridge::CallInt(const std::string& method, const std::vector<HostValue>& args) {
    return Typed<int>(method, args, "an int", 0);
}
float HostBridge::CallFloat(const std::string& method, const std::vector<HostValue>& args) {
    return Typed<float>(method, args, "a float", 0.0f);
}
std::string HostBridge::CallString(const std::string& method, const std::vector<HostValue>& args) {
    return Typed<std::string>(method, args, "a string", std::string());
}
bool HostBridge::CallBool(const std::string& method, const std::vector<HostValue>& args) {
    return Typed<bool>(method, args, "a bool", false);
}
void HostBridge::CallVoid(const std::string& method, const std::vector<HostValue>& args) {
    // The result is dropped, so only a missing host or a failed call is reported, not an
    // unexpected type.
    Call(method, args);
}

// Only queues the message; no receiver runs on the posting thread.
void HostBridge::PostCallback(std::string objectName, std::string method, std::string arg) {
    auto& s = State();
    std::lock_guard lock(s.queueMutex);
    s.queue.push_back({std::move(objectName), std::move(method), std::move(arg)});
}

// Takes the whole queue in one swap and delivers outside the lock, so a receiver can post without
// blocking on it. What is posted meanwhile waits for the next call.
void HostBridge::DeliverPending() {
    auto& s = State();
    if (s.delivering) return;  // a receiver pumping the bridge itself gets nothing new
    std::deque<HostMessage> batch;
    {
        std::lock_guard lock(s.queueMutex);
        batch.swap(s.queue);
    }
    // The tap gets the batch before any message is dispatched, and is called even when the batch
    // is empty.
    if (s.tap) s.tap(batch);
    s.delivering = true;
    for (auto& m : batch) {
        // A copy, so a receiver may replace the dispatcher while it runs.
        Dispatcher dispatcher = s.dispatcher;
        if (!dispatcher) {
            Log::ErrorFormat("HostBridge: no dispatcher for message {0} of {1}", m.method,
                             m.object);
            // The message is dropped, not queued again for a later dispatcher.
            continue;
        }
        // Exceptions are caught for each message, so one failing receiver neither holds up the
        // rest nor leaves delivering set.
        try {
            if (!dispatcher(m.object, m.method, m.arg))
                Log::ErrorFormat("HostBridge: message {0} of {1} had no receiver", m.method,
                                 m.object);
        } catch (const std::exception& e) {
            Log::ErrorFormat("HostBridge: message {0} of {1} failed: {2}", m.method, m.object,
                             e.what());
        } catch (...) {
            Log::ErrorFormat("HostBridge: message {0} of {1} failed", m.method, m.object);
        }
    }
    s.delivering = false;
}

void HostBridge::SetDeliveryTap(DeliveryTap tap) {
    State().tap = std::move(tap);
}

void HostBridge::SetDispatcher(Dispatcher dispatcher) {
    State().dispatcher = std::move(dispatcher);
}

// Messages of a batch being delivered have left the queue and are not counted.
size_t HostBridge::PendingCount() {
    auto& s = State();
    std::lock_guard lock(s.queueMutex);
    return s.queue.size();
}

void HostBridge::UpdateHost(double dt) {
    // The local pointer keeps the host alive if its Update replaces it; having no host is no error
    // here.
    if (auto host = State().host) host->Update(dt);
}

void HostBridge::Reset() {
    auto& s = State();
    s.host.reset();
    s.dispatcher = nullptr;
    s.tap = nullptr;
    // The lock covers only the queue, the one part that other threads reach.
    std::lock_guard lock(s.queueMutex);
    s.queue.clear();
}

}  // namespace engine
