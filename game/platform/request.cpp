/*
 * Drives one request from its start to its end. Send starts the transfer, Update is called each
 * frame and either hands a finished transfer to HandleResponse or counts the time-out down, and
 * HandleAnswer opens the deciphered envelope and picks the handler. Failures meet in Fail, which
 * stores the error record before the error handler runs. The _remove flag ends the polling, and
 * whether the success handler is still set then tells RequestQueue if the error must be queued.
 */
#include "game/platform/request.h"

#include "engine/sys/log.h"
#include "game/foundation/game_time.h"
#include "game/foundation/localization_manager.h"

namespace game {

std::string LocalizedText(const std::string& key) {
    auto* loc = LocalizationManager::Instance();
    return loc ? loc->GetString(key) : key;
}

void LogQueuedError(const NetError& error) {
    engine::Log::ErrorFormat("id:{0}, msg:{1}", error.errorCode, error.errorMsg);
}

PolledRequest::PolledRequest(std::shared_ptr<engine::WebRequest> request,
                             std::shared_ptr<const ICryption> cryption, Failure failure)
    : _request(std::move(request)), _cryption(std::move(cryption)), _failure(std::move(failure)) {
    // HandleResponse uses the cipher without a null check, so a missing one is replaced here.
    if (!_cryption) _cryption = std::make_shared<NoCryption>();
}

void PolledRequest::Send(float timeout) {
    // A second call would send the transfer again and restart the countdown.
    if (_send) return;
    _send = true;
    _timeout = timeout;
    if (_request) _request->Send();
}

void PolledRequest::Update(float deltaTime) {
    if (_remove) return;
    // The transfer's own time-out is as long in wall time as this one in game
    // time; when frames run late it comes first, and it is the same time-out.
    const bool transferTimedOut = _request && _request->isDone() && _request->timedOut();
    // Tested before the countdown, so an answer that is there in the frame in which the time runs
    // out still counts.
    if (_request && _request->isDone() && !transferTimedOut) {
        HandleResponse();
        return;
    }
    if (!_send) return;
    // With a time-out of 10 and frames of 0.5 s, the twentieth update reaches 0 and fails the
    // request.
    _timeout -= deltaTime;
    if (_timeout > 0 && !transferTimedOut) return;
    // The transfer is left running; whatever it still brings is never read.
    _remove = true;
    // The handlers stay set on this path, which is how Poll recognises a time-out and queues its
    // error.
    engine::Log::Error(_failure.timeoutLog + LocalizedText("net_error"));
    FailWithNetError();
}

void PolledRequest::HandleResponse() {
    GameTime::HeardServer(_request->responseHeader("Date"));
    if (_request->error() == engine::WebRequest::WebError::None) {
        // Stays without a value only when deciphering throws; an empty plain text still goes to
        // HandleAnswer.
        std::optional<std::string> plain;
        try {
            plain = _cryption->ConductDecrypt(_request->text());
        } catch (const CryptionError& e) {
            engine::Log::ErrorFormat("answer of {0} does not decipher: {1}", _request->url(),
                                     e.what());
        }
        if (plain) {
            HandleAnswer(*plain);
        } else {
            FailWithNetError();
        }
    } else {
        engine::Log::Error(_failure.transportLog + LocalizedText("net_error"));
        FailWithNetError();
    }
    // Cleared last, since the handlers had to run first. With the success handler gone, Poll drops
    // the request without queueing an error.
    _remove = true;
    _request.reset();
    ClearHandlers();
}

void PolledRequest::Fail(NetError error) {
    _error = std::move(error);
    RunErrorHandler();
}

void PolledRequest::FailWithNetError() {
    Fail({_failure.code, LocalizedText("net_error"), 1});
}

void PolledRequest::Guard(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        engine::Log::ErrorFormat("request handler failed: {0}", e.what());
    }
}

Request::Request(std::shared_ptr<engine::WebRequest> request,
                 std::shared_ptr<const ICryption> cryption, CallbackHandler callbackHandler,
                 ErrorHandler errorHandler)
    : HandledRequest(std::move(request), std::move(cryption), {NetErrorCode, "", ""},
                     std::move(callbackHandler), std::move(errorHandler)) {}

void Request::HandleAnswer(const std::string& plain) {
    std::string error;
    std::optional<Response> response = engine::json::Read<Response>(plain, &error);
    if (!response) {
        engine::Log::ErrorFormat("game-server answer is not an envelope: {0}", error);
        FailWithNetError();
        return;
    }
    if (response->status == "success") {
        RunCallbackHandler(response->msg);
        return;
    }
    // Any status but "success" is a refusal, and its msg is itself the JSON of an error record.
    // The server's own code thus reaches Error() instead of NetErrorCode.
    std::optional<NetError> refusal = engine::json::Read<NetError>(response->msg, &error);
    if (!refusal) {
        engine::Log::ErrorFormat("game-server refusal without an error record: {0}", error);
        FailWithNetError();
        return;
    }
    Fail(std::move(*refusal));
}

}  // namespace game
