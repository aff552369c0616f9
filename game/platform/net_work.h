#pragma once
// The game-server client. Every game-server request is a POST of a JSON body
// enciphered with the session cipher, polled once per frame until it is
// answered or times out; answers come in the envelope `Response`. Before
// Connect completes, bodies go under the fixed network key (or in clear, before
// anything set a key); Connect obtains a token, sent in the header "token", and a
// session key for every later body. In audit mode nothing is sent, apart from
// the one review notice (SendAuidt).
//
// Two plain routines serve requests that are not game-server calls: the GET
// routine Request (version description, table bundle, IP geolocation) and the
// form POST routine Post. Both are run by the caller on its own object:
//     StartRoutine(NetWork::Request(url, onBody, onError));
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "game/data/cryption.h"
#include "game/foundation/singleton_behaviour.h"
#include "game/platform/net_records.h"
#include "game/platform/request.h"

namespace game {

class NetWork : public SingletonBehaviour<NetWork> {
public:
    using ConnectBack = std::function<void(bool success)>;
    using SuccessAction = std::function<void(const std::string& body)>;
    using ErrorAction = std::function<void()>;

    // Base address of the game server (paths are appended as they are) and the
    // time-out of each request in seconds; from the settings when created.
    std::string Url;
    int Timeout = 10;

    bool isConnecting = false;
    ConnectBack connectBack;

    // The fixed network key, shared with the game server (a setting).
    static std::string KEY();

    // Sends one game-server request; nothing (nullptr) in audit mode. An empty
    // json posts to Url itself without body, with the path in the header "url".
    std::shared_ptr<game::Request> Send(const std::string& id, const std::string& json,
                                        game::Request::CallbackHandler callbackHandler,
                                        game::Request::ErrorHandler errorHandler);
    // Opens the session; ConnectBackCall gets the outcome once. A call while a
    // Connect is in flight is ignored. In audit mode it answers true at once.
    void Connect(const std::string& playerID, ConnectBack ConnectBackCall);
    // Tells the server that this device runs in audit mode. Not polled: its
    // answer is never read.
    std::shared_ptr<game::Request> SendAuidt();

    bool Connected() const { return _connected; }
    // Sessions opened so far in this run (each successful connect counts one).
    int Connections() const { return _connections; }
    // The oldest queued error of a timed-out request, if any.
    std::optional<NetError> ConsumeError();

    // GET with the engine time-out of the settings (5 s). successAction gets a
    // 200 answer's body; errorAction runs on an HTTP or network error, another
    // status, an empty body, or when successAction throws (logged first).
    static engine::Routine Request(std::string url, SuccessAction successAction,
                                   ErrorAction errorAction);
    // A form POST of dic in its key order (values percent-encoded), answered as
    // the GET routine.
    static engine::Routine Post(std::string url, SuccessAction successAction,
                                ErrorAction errorAction, std::map<std::string, std::string> dic);

    // Inspection (tests, the front end's status line).
    const std::string& Token() const { return _token; }
    size_t PendingRequests() const { return _requests.Count(); }

    void Update() override;

protected:
    void OnSingletonAwake() override;
    void OnSingletonDestroy() override;

private:
    std::shared_ptr<game::Request> Build(const std::string& id, const std::string& json,
                                         game::Request::CallbackHandler callbackHandler,
                                         game::Request::ErrorHandler errorHandler);
    void OnConnected(const std::string& answer);
    void OnConnectFailed();
    static bool InAudit();
    static std::string GameId();

    RequestQueue<game::Request> _requests;
    std::string _token;
    bool _connected = false;
    int _connections = 0;
    std::shared_ptr<const ICryption> _cryption = std::make_shared<NoCryption>();
};

}  // namespace game
