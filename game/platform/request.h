#pragma once
// Requests polled once per frame by their client until each is answered, fails
// or times out. The game-server client (Request) and the real-name client
// (IDRequest, in id_authentic.h) share this life cycle: created, started
// (Send), finished (Remove) by exactly one of an answer, an HTTP or network
// error, the time-out or Cancel. A request keeps the cipher it was made with,
// so an answer is read with the key its request went out under.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/web_request.h"
#include "game/data/cryption.h"
#include "game/platform/net_records.h"

namespace game {

// A sent request that can be cancelled.
class IRequest {
public:
    virtual ~IRequest() = default;
    // Marks the request finished; no handler runs for it any more.
    virtual void Cancel() = 0;
};

class PolledRequest : public IRequest {
public:
    void Send(float timeout);
    void Update(float deltaTime);
    bool Remove() const { return _remove; }
    // The error record of a failed request; nothing before a failure.
    const std::optional<NetError>& Error() const { return _error; }
    void Cancel() override { _remove = true; }
    // True while the success handler is set: after a time-out or Cancel, which
    // keep the handlers, never after an answer or a transport error.
    virtual bool HasCallbackHandler() const = 0;

protected:
    struct Failure {
        int code;                // errorCode of the NetError of a failure
        std::string timeoutLog;  // written before the localized "net_error"
        std::string transportLog;
    };
    PolledRequest(std::shared_ptr<engine::WebRequest> request,
                  std::shared_ptr<const ICryption> cryption, Failure failure);

    // An answer without HTTP or network error, deciphered with the captured cipher.
    virtual void HandleAnswer(const std::string& plain) = 0;
    virtual void RunErrorHandler() = 0;
    virtual void ClearHandlers() = 0;

    // Keeps the error record and runs the error handler.
    void Fail(NetError error);
    // The failure of a transport error, a time-out or an unreadable answer:
    // code, the localized "net_error" and action 1.
    void FailWithNetError();
    // Runs a handler; one that throws is logged and does not stop the poll.
    static void Guard(const std::function<void()>& call);

private:
    void HandleResponse();

    std::shared_ptr<engine::WebRequest> _request;
    std::shared_ptr<const ICryption> _cryption;
    Failure _failure;
    bool _remove = false;
    std::optional<NetError> _error;
    bool _send = false;
    float _timeout = 0;
};

// A polled request with its two handlers: the success handler takes an
// answer A, the error handler the arguments E. Both are dropped once the
// request has been answered or failed in transport; a time-out or Cancel
// keeps them.
template <class A, class... E>
class HandledRequest : public PolledRequest {
public:
    using CallbackHandler = std::function<void(const A& answer)>;
    using ErrorHandler = std::function<void(E...)>;

    void SetCallbackHandler(CallbackHandler handler) { _callbackHandler = std::move(handler); }
    void SetErrorHandler(ErrorHandler handler) { _errorHandler = std::move(handler); }
    const CallbackHandler& callBackHandler() const { return _callbackHandler; }
    bool HasCallbackHandler() const override { return static_cast<bool>(_callbackHandler); }

protected:
    HandledRequest(std::shared_ptr<engine::WebRequest> request,
                   std::shared_ptr<const ICryption> cryption, Failure failure,
                   CallbackHandler callbackHandler, ErrorHandler errorHandler)
        : PolledRequest(std::move(request), std::move(cryption), std::move(failure)),
          _callbackHandler(std::move(callbackHandler)),
          _errorHandler(std::move(errorHandler)) {}

    // Copies first: a handler may replace the request's handlers while it runs.
    void RunCallbackHandler(const A& answer) {
        if (CallbackHandler handler = _callbackHandler) Guard([&] { handler(answer); });
    }
    void RunErrorHandlerWith(E... args) {
        if (ErrorHandler handler = _errorHandler) Guard([&] { handler(args...); });
    }
    void ClearHandlers() override {
        _callbackHandler = nullptr;
        _errorHandler = nullptr;
    }

private:
    CallbackHandler _callbackHandler;
    ErrorHandler _errorHandler;
};

// One game-server request: the success handler gets the envelope's `msg`.
class Request : public HandledRequest<std::string> {
public:
    static constexpr int NetErrorCode = 1000;

    Request(std::shared_ptr<engine::WebRequest> request, std::shared_ptr<const ICryption> cryption,
            CallbackHandler callbackHandler, ErrorHandler errorHandler);

protected:
    void HandleAnswer(const std::string& plain) override;
    void RunErrorHandler() override { RunErrorHandlerWith(); }
};

// "id:{0}, msg:{1}" with the error's code and message.
void LogQueuedError(const NetError& error);

// The requests of one client, polled once per frame in the order they were
// sent, and the queue of errors of those that timed out.
template <class R>
class RequestQueue {
public:
    void Add(std::shared_ptr<R> request) { _requests.push_back(std::move(request)); }

    // Updates each request; a finished one leaves the list, and one finished
    // with its success handler still set (a time-out) queues its error.
    void Poll(float deltaTime) {
        // Handlers may send new requests; those are polled from the next frame on.
        std::vector<std::shared_ptr<R>> polled = _requests;
        for (const auto& request : polled) {
            request->Update(deltaTime);
            if (!request->Remove()) continue;
            if (request->HasCallbackHandler()) AddErrorMessage(request->Error());
            _remove.push_back(request);
        }
        for (const auto& done : _remove) std::erase(_requests, done);
        _remove.clear();
    }

    std::optional<NetError> ConsumeError() {
        if (_errors.empty()) return std::nullopt;
        NetError error = std::move(_errors.front());
        _errors.pop_front();
        return error;
    }
    size_t Count() const { return _requests.size(); }

private:
    void AddErrorMessage(const std::optional<NetError>& error) {
        if (!error) return;
        LogQueuedError(*error);
        _errors.push_back(*error);
    }

    std::vector<std::shared_ptr<R>> _requests;
    std::vector<std::shared_ptr<R>> _remove;
    std::deque<NetError> _errors;
};

// The localized text of key; the key itself while no string table exists.
std::string LocalizedText(const std::string& key);

}  // namespace game
