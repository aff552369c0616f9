/*
 * Talks to the game server through enciphered, queued posts, and offers plain downloads beside
 * them. Connect starts a session under the key from the settings, and OnConnected then replaces
 * the cipher and the token with those of the answer, which later calls to Send use. Build turns an
 * id and a JSON text into a running request, and Update polls the queue that Send fills. Request
 * and Post bypass all of this: they run as routines with their own pair of actions and touch no
 * session state.
 */
#include "game/platform/net_work.h"

#include <cctype>

#include "engine/core/time.h"
#include "engine/net/web_request.h"
#include "engine/sys/log.h"
#include "game/data/data_hooks.h"
#include "game/data/live_player.h"
#include "game/data/player_data.h"
#include "game/foundation/game_settings.h"
#include "game/foundation/game_time.h"
#include "game/platform/form_text.h"
#include "game/platform/sdk_manager.h"

namespace game {
namespace {

// Used for the game-server posts even though their body is cipher text or empty.
constexpr const char* kJsonType = "application/json;charset=utf-8";
constexpr const char* kFormType = "application/x-www-form-urlencoded; charset=UTF-8";

// The body as it may be logged: members of a JSON object whose names speak of a
// secret, a key or a token (the version description carries the app secret)
// have their values replaced, so no log line holds them.
std::string Redacted(const std::string& body) {
    auto doc = engine::json::Json::parse(body, nullptr, false);
    // Text that is not a JSON object has no member names to judge and comes back unchanged.
    if (doc.is_discarded() || !doc.is_object()) return body;
    bool changed = false;
    for (auto& [name, value] : doc.items()) {
        // Compared in lower case and by substring, so both "AppSecret" and "signKey" match.
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower.find("secret") != std::string::npos || lower.find("key") != std::string::npos ||
            lower.find("token") != std::string::npos) {
            value = "(hidden)";
            changed = true;
        }
    }
    // An untouched body is returned as received, not rewritten by the JSON library.
    return changed ? doc.dump() : body;
}

// Hands the finished download of a GET or form POST to one of the actions.
void HandleDownload(const engine::WebRequest& request, const NetWork::SuccessAction& successAction,
                    const NetWork::ErrorAction& errorAction) {
    // Done before any check, so a failed answer's Date header is passed on as well.
    GameTime::HeardServer(request.responseHeader("Date"));
    bool httpError = request.error() == engine::WebRequest::WebError::Protocol;
    bool networkError = request.error() == engine::WebRequest::WebError::Connection;
    // Only status 200 counts as success; a 204, for instance, takes the failure path below.
    if (!httpError && !networkError && request.responseCode() == 200) {
        if (request.text().empty()) {
            // Nothing to hand on: the caller is told through its failure path
            // rather than left waiting.
            engine::Log::ErrorFormat("empty answer from {0}", request.url());
            if (errorAction) errorAction();
            return;
        }
        engine::Log::InfoFormat("downloadHandler.text:{0}", engine::Log::Excerpt(Redacted(request.text())));
        try {
            if (successAction) successAction(request.text());
        } catch (const std::exception& e) {
            // A receiver may therefore see both actions called: successAction, which threw
            // part-way, and then errorAction.
            engine::Log::Error(e.what());
            if (errorAction) errorAction();
        }
        return;
    }
    engine::Log::ErrorFormat("isHttpError:{0},isNetworkError:{1}", httpError, networkError);
    engine::Log::ErrorFormat("responseCode:{0},error:{1}", request.responseCode(),
                             request.errorText());
    if (errorAction) errorAction();
}

// The parameters are taken by value because they must live on in the routine while it waits.
engine::Routine Download(std::shared_ptr<engine::WebRequest> request,
                         NetWork::SuccessAction successAction, NetWork::ErrorAction errorAction) {
    request->timeout = GameSettings::Current().WebRequestTimeout;
    request->Send();
    // A named lambda: GCC 12 destroys a lambda written inside a co_await twice.
    auto done = [request] { return request->isDone(); };
    co_await engine::WaitUntil(done);
    HandleDownload(*request, successAction, errorAction);
}

}  // namespace

std::string NetWork::KEY() {
    return GameSettings::Current().NetworkKey;
}

void NetWork::OnSingletonAwake() {
    const GameSettings& settings = GameSettings::Current();
    Url = settings.GameServerUrl;
    Timeout = settings.GameServerTimeout;
    // The save store reports through this ("syncadcount"); failures are dropped.
    DataHooks::Send = [](const std::string& msgId, const std::string& body,
                         DataHooks::ReplyHandler onReply) {
        // Looks the instance up at call time instead of capturing this, so the hook never holds a
        // pointer to a destroyed object.
        if (NetWork* net = Instance()) net->Send(msgId, body, std::move(onReply), nullptr);
    };
}

void NetWork::OnSingletonDestroy() {
    // The destruction of another instance must not cut the hook that the current one still serves.
    if (Instance() == this) DataHooks::Send = nullptr;
}

// Without an SDK manager the answer is false, so requests are sent as usual.
bool NetWork::InAudit() {
    SDKManager* sdk = SDKManager::Instance();
    return sdk && sdk->InAudit();
}

// Empty without an SDK manager; the audit content is then just "-inAudit".
std::string NetWork::GameId() {
    SDKManager* sdk = SDKManager::Instance();
    return sdk ? sdk->GetGameId() : std::string();
}

std::shared_ptr<game::Request> NetWork::Build(const std::string& id, const std::string& json,
                                              game::Request::CallbackHandler callbackHandler,
                                              game::Request::ErrorHandler errorHandler) {
    std::shared_ptr<engine::WebRequest> web;
    // An empty body goes to the bare Url with the id in a "url" header. Otherwise the id is
    // appended to the address, so "connect" is posted to Url + "connect".
    if (json.empty()) {
        web = engine::WebRequest::Post(Url, "", kJsonType);
        web->SetRequestHeader("url", id);
    } else {
        web = engine::WebRequest::Post(Url + id, _cryption->ConductEncryption(json), kJsonType);
    }
    web->SetRequestHeader("token", _token);
    web->timeout = Timeout;
    // The request gets the cipher current at this moment. A later connect replaces the pointer and
    // does not alter that cipher object.
    auto request = std::make_shared<game::Request>(
        std::move(web), _cryption, std::move(callbackHandler), std::move(errorHandler));
    request->Send(static_cast<float>(Timeout));
    return request;
}

std::shared_ptr<game::Request> NetWork::Send(const std::string& id, const std::string& json,
                                             game::Request::CallbackHandler callbackHandler,
                                             game::Request::ErrorHandler errorHandler) {
    // In audit neither handler is called, and the caller must be ready for a null request.
    if (InAudit()) return nullptr;
    engine::Log::Error("id:" + id);
    auto request = Build(id, json, std::move(callbackHandler), std::move(errorHandler));
    _requests.Add(request);
    return request;
}

void NetWork::Connect(const std::string& playerID, ConnectBack ConnectBackCall) {
    if (InAudit()) {
        // Reported as a success although no session was started; _connected is left as it was.
        if (ConnectBackCall) ConnectBackCall(true);
        return;
    }
    // A call made during a running connect is ignored, and its callback is never called.
    if (isConnecting) return;
    // Built before any state changes: if the key is refused and this throws, isConnecting is still
    // false and a later Connect can proceed.
    auto keyCipher = std::make_shared<Cryption>(KEY());
    isConnecting = true;
    connectBack = std::move(ConnectBackCall);
    _connected = false;
    // The connect body goes out under the settings key, even when an earlier session had its own.
    _cryption = std::move(keyCipher);
    Send(
        "connect", engine::json::Write(ConnectReq{playerID, GameId()}),
        [this](const std::string& answer) { OnConnected(answer); }, [this] { OnConnectFailed(); });
}

void NetWork::OnConnected(const std::string& answer) {
    std::string error;
    std::optional<ConnectResp> resp = engine::json::Read<ConnectResp>(answer, &error);
    std::shared_ptr<const ICryption> session;
    // The session cipher is tried before anything is stored, so an unusable signKey leaves the
    // token and the player data untouched.
    try {
        if (resp) session = std::make_shared<Cryption>(resp->signKey);
    } catch (const CryptionError& e) {
        error = e.what();
    }
    if (!session) {
        // An answer the session cannot start from is a failed connect.
        engine::Log::ErrorFormat("connect answer unusable: {0}", error);
        OnConnectFailed();
        return;
    }
    _token = resp->token;
    _cryption = std::move(session);
    if (PlayerData* player = LivePlayer()) {
        player->BindWeChat = !resp->guest;
        player->AdCoin = resp->adCoin;
        player->TotalADCount = resp->adCount;
    }
    // The state is settled before the callback runs, so the receiver may send requests or connect
    // again from inside it.
    isConnecting = false;
    _connected = true;
    ++_connections;
    if (ConnectBack back = std::move(connectBack)) {
        // A moved-from std::function has no guaranteed content, so it is emptied explicitly.
        connectBack = nullptr;
        back(true);
    }
}

void NetWork::OnConnectFailed() {
    isConnecting = false;
    // Moved out first: the receiver may call Connect again at once.
    if (ConnectBack back = std::move(connectBack)) {
        connectBack = nullptr;
        back(false);
    }
}

// Calls Build directly, so InAudit does not hold it back and Update does not poll it. With no
// handlers attached, the caller must follow the returned request itself. The cipher is set back to
// the settings key, which also applies to later sends until a connect succeeds.
std::shared_ptr<game::Request> NetWork::SendAuidt() {
    _cryption = std::make_shared<Cryption>(KEY());
    return Build("checkaudit", engine::json::Write(CheckAuditReq{GameId() + "-inAudit"}), nullptr,
                 nullptr);
}

std::optional<NetError> NetWork::ConsumeError() {
    return _requests.ConsumeError();
}

void NetWork::Update() {
    _requests.Poll(engine::Time::deltaTime);
}

// The address is used as given: no base Url, token, cipher or audit check applies here or in Post.
engine::Routine NetWork::Request(std::string url, SuccessAction successAction,
                                 ErrorAction errorAction) {
    return Download(engine::WebRequest::Get(std::move(url)), std::move(successAction),
                    std::move(errorAction));
}

engine::Routine NetWork::Post(std::string url, SuccessAction successAction, ErrorAction errorAction,
                              std::map<std::string, std::string> dic) {
    return Download(engine::WebRequest::Post(std::move(url), FormEncode(dic), kFormType),
                    std::move(successAction), std::move(errorAction));
}

}  // namespace game
