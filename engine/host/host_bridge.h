#pragma once
// The bridge to the host platform. The game calls host methods by name with
// boxed arguments and reads typed results; the host answers long-running
// calls later by posting (object name, method, one string) messages, which
// the frame loop hands to the scene layer's dispatcher on the main thread.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using HostValue = std::variant<std::monostate, int, float, bool, std::string>;

// Typed reads of a boxed value; the default when it holds another type.
int AsInt(const HostValue& value, int fallback = 0);
float AsFloat(const HostValue& value, float fallback = 0.0f);
bool AsBool(const HostValue& value, bool fallback = false);
std::string AsString(const HostValue& value, const std::string& fallback = "");

// Readable form of a value for log lines ("12", "1.5", "true", "\"abc\"", "none").
std::string HostValueText(const HostValue& value);

// The host side: implemented by each platform (desktop now, a phone later).
class Host {
public:
    virtual ~Host();
    virtual HostValue Call(const std::string& method, const std::vector<HostValue>& args) = 0;
    // Called once per frame with the frame time, for hosts that simulate work.
    virtual void Update(double /*dt*/) {}
};

// A message from the host to a named scene object.
struct HostMessage {
    std::string object, method, arg;
};

class HostBridge {
public:
    // Delivers one message: finds the named object and calls its method with
    // the argument; false when nobody received it.
    using Dispatcher = std::function<bool(const std::string& object, const std::string& method,
                                          const std::string& arg)>;

    static void SetHost(std::shared_ptr<Host> host);
    static std::shared_ptr<Host> GetHost();

    // Calls a host method. Without a host (or when the host throws) the result
    // is empty and an error line is logged.
    static HostValue Call(const std::string& method, const std::vector<HostValue>& args = {});
    // Typed calls: a result of another type logs an error and gives the default.
    static int CallInt(const std::string& method, const std::vector<HostValue>& args = {});
    static float CallFloat(const std::string& method, const std::vector<HostValue>& args = {});
    static std::string CallString(const std::string& method,
                                  const std::vector<HostValue>& args = {});
    static bool CallBool(const std::string& method, const std::vector<HostValue>& args = {});
    static void CallVoid(const std::string& method, const std::vector<HostValue>& args = {});

    // Queues a host message. Safe from any thread.
    static void PostCallback(std::string objectName, std::string method, std::string arg);
    // Hands every message queued so far, in order, to the dispatcher. Messages
    // posted meanwhile wait for the next call. Main thread, once per frame.
    static void DeliverPending();
    static void SetDispatcher(Dispatcher dispatcher);
    static size_t PendingCount();
    // Sees each batch taken from the queue before it is delivered and may
    // change it: a recording of the run keeps the messages, a replay hands
    // over the recorded ones in their place. Main thread.
    using DeliveryTap = std::function<void(std::deque<HostMessage>& batch)>;
    static void SetDeliveryTap(DeliveryTap tap);

    // Lets the host advance its own simulated work by the frame time.
    static void UpdateHost(double dt);

    // Drops the host, the dispatcher, the tap and every queued message (tests).
    static void Reset();
};

}  // namespace engine
