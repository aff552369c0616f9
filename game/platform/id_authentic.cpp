/*
 * Handles the player's real-name identity: it keeps the identity record encrypted in the
 * preferences and sends signed form requests to the real-name service. Each send method starts
 * from HostPairs, adds its own fields and goes through SendSigned, which signs the text, and Send,
 * which makes and registers the IDRequest. Update polls the registered requests, and an IDRequest
 * turns its answer into either the callback or the error handler. The address, the timeout and the
 * cryption are set on awake, and AppSecret has to be set before anything is signed.
 */
#include "game/platform/id_authentic.h"

#include "engine/core/time.h"
#include "engine/crypto/crypto.h"
#include "engine/io/prefs.h"
#include "engine/sys/clock.h"
#include "engine/sys/log.h"
#include "game/data/data_manager.h"
#include "game/data/live_player.h"
#include "game/foundation/game_settings.h"
#include "game/platform/form_text.h"
#include "game/platform/id_form_check.h"
#include "game/platform/sdk_manager.h"

namespace game {
namespace {

constexpr const char* kFormType = "application/x-www-form-urlencoded";
constexpr const char* kAtSave = "at IdAuthentic.setIDInfo (ID_tovk)";

// Whole seconds as text; the cast drops any fraction.
std::string UnixTime() {
    return std::to_string(static_cast<int64_t>(engine::Clock::UtcNow().UnixSeconds()));
}

}  // namespace

// ---------------------------------------------------------------- IDRequest

IDRequest::IDRequest(std::shared_ptr<engine::WebRequest> request,
                     std::shared_ptr<const ICryption> cryption, CallbackHandler callbackHandler,
                     ErrorHandler errorHandler)
    : HandledRequest(std::move(request), std::move(cryption),
                     {NetErrorCode, "HandleTimeout:", "HandleResponse:"},
                     std::move(callbackHandler), std::move(errorHandler)) {}

// Three outcomes: an unreadable answer counts as a network error, code 0 hands the data to the
// callback, and any other code fails with the server's own code and message.
void IDRequest::HandleAnswer(const std::string& plain) {
    std::string error;
    std::optional<CheckIDResp> resp = engine::json::Read<CheckIDResp>(plain, &error);
    if (!resp) {
        engine::Log::ErrorFormat("real-name answer unreadable: {0}", error);
        FailWithNetError();
        return;
    }
    if (resp->code == 0) {
        RunCallbackHandler(resp->data);
        return;
    }
    Fail({resp->code, resp->msg, 0});
}

void IDRequest::RunErrorHandler() {
    // The handler receives just a number, so NetErrorCode stands in when no error was recorded.
    RunErrorHandlerWith(Error() ? Error()->errorCode : NetErrorCode);
}

// ---------------------------------------------------------------- IdAuthentic

void IdAuthentic::OnSingletonAwake() {
    const GameSettings& settings = GameSettings::Current();
    Url = settings.RealNameUrl;
    Timeout = settings.RealNameTimeout;
    // Bodies and answers travel in clear (over TLS).
    _cryption = std::make_shared<NoCryption>();
    // Brings back the identity of an earlier run, so idState can answer before any request is
    // made.
    LoadIDInfo();
}

void IdAuthentic::LoadIDInfo() {
    std::string stored = engine::PlayerPrefs::GetString(IDKey);
    if (stored.empty()) return;
    try {
        // Must use the same cipher as setIDInfo, or the stored text cannot be read back.
        std::string json = DataManager::DecryptRecord(*DataManager::CreateSaveCipher(), stored);
        // Json that does not parse leaves idInfo unset, just as a missing record does.
        if (std::optional<IDInfo> info = engine::json::Read<IDInfo>(json)) idInfo = *info;
    } catch (const std::exception&) {
        // An unreadable record counts as none.
    }
}

// 0 means no record, 1 under 18, 2 an adult with status 2, and 3 any other adult. Age is tested
// first, so a 17-year-old with status 2 gives 1.
int IdAuthentic::idState() const {
    if (!idInfo) return 0;
    if (idInfo->age < 18) return 1;
    if (idInfo->status == 2) return 2;
    return 3;
}

void IdAuthentic::setAppSecret(const std::string& str) {
    AppSecret = AES::Decrypt(str);
}

void IdAuthentic::setIDInfo(const IDInfo& data) {
    // Memory is updated first, so the identity holds for this run even when saving fails.
    idInfo = data;
    try {
        std::string stored =
            DataManager::EncryptRecord(*DataManager::CreateSaveCipher(), engine::json::Write(data));
        // A refused write is turned into an exception, so it ends in the same log line as a cipher
        // error.
        if (!engine::PlayerPrefs::SetString(IDKey, stored))
            throw std::runtime_error("the preference store did not commit the write");
    } catch (const std::exception& e) {
        engine::Log::ErrorFormat("get error while save IDInfo : {0} \n {1} ", e.what(), kAtSave);
    }
}

std::string IdAuthentic::GetMD5WithString(const std::string& input) {
    return engine::crypto::Md5Hex(input);
}

// For the text a=1&b=2 the hash covers a=1&b=2, a colon and the secret; what is returned is
// a=1&b=2&sign= and the hash. The secret itself is not part of the result.
std::string IdAuthentic::GetSendStr(const std::string& str, const std::string& AppSecret) {
    return str + "&sign=" + GetMD5WithString(str + ":" + AppSecret);
}

// A missing SDK gives the ids 0 and a missing player an empty player_id, so the fields are present
// in any case.
std::map<std::string, std::string> IdAuthentic::HostPairs() {
    SDKManager* sdk = SDKManager::Instance();
    PlayerData* player = LivePlayer();
    return {
        {"app_id", std::to_string(sdk ? sdk->GetAppID() : 0)},
        {"player_id", player ? player->GUID : std::string()},
        {"sub_app_id", std::to_string(sdk ? sdk->GetSubAppID() : 0)},
    };
}

std::shared_ptr<IDRequest> IdAuthentic::sendCheckID(const std::string& checkName,
                                                    const std::string& checkId,
                                                    IDRequest::CallbackHandler callbackHandler,
                                                    IDRequest::ErrorHandler errorHandler) {
    engine::Log::Info("sendCheckID");
    // The form lets only these through; values go on the wire as they stand.
    if (!IdFormCheck::IsName(checkName) || !IdFormCheck::IsIdCard(checkId)) {
        engine::Log::Error("sendCheckID: not a name and card number; nothing sent");
        // Neither handler runs in this case; the caller learns of it from the null result alone.
        return nullptr;
    }
    // The map keeps its keys sorted, so fields added later still take their place in the signed
    // text: app_id, id_card, player_id, real_name, sub_app_id.
    std::map<std::string, std::string> pairs = HostPairs();
    pairs["id_card"] = checkId;
    pairs["real_name"] = checkName;
    return SendSigned(CheckID, pairs, std::move(callbackHandler), std::move(errorHandler));
}

std::shared_ptr<IDRequest> IdAuthentic::sendQuery(IDRequest::CallbackHandler callbackHandler,
                                                  IDRequest::ErrorHandler errorHandler) {
    engine::Log::Info("sendQuery");
    std::map<std::string, std::string> pairs = HostPairs();
    pairs["time"] = UnixTime();
    Headers headers;
    // Here pi travels as a header, outside the signed body, and is left out when empty; the login
    // report puts it into the signed fields.
    if (idInfo && !idInfo->pi.empty()) headers.emplace_back(kIdentityHeader, idInfo->pi);
    return SendSigned(QueryName, pairs, std::move(callbackHandler), std::move(errorHandler),
                      headers);
}

std::shared_ptr<IDRequest> IdAuthentic::sendLoginReport() {
    // Without an identity there is nothing to report, and null is returned.
    if (!idInfo) return nullptr;
    std::map<std::string, std::string> pairs = HostPairs();
    pairs["pi"] = idInfo->pi;
    pairs["time"] = UnixTime();
    // No handlers are passed, so the caller hears nothing of the outcome.
    return SendSigned(Login, pairs, nullptr, nullptr);
}

std::shared_ptr<IDRequest> IdAuthentic::SendSigned(const std::string& path,
                                                   const std::map<std::string, std::string>& pairs,
                                                   IDRequest::CallbackHandler callbackHandler,
                                                   IDRequest::ErrorHandler errorHandler,
                                                   const Headers& headers) {
    // The body is the signed query itself: the signature covers exactly the text sent.
    return Send(Url + path, GetSendStr(QueryText(pairs), AppSecret), std::move(callbackHandler),
                std::move(errorHandler), headers);
}

std::shared_ptr<IDRequest> IdAuthentic::Send(const std::string& url, const std::string& data,
                                             IDRequest::CallbackHandler callbackHandler,
                                             IDRequest::ErrorHandler errorHandler,
                                             const Headers& headers) {
    // Text from SendSigned cannot be empty, as it contains at least the sign field.
    if (data.empty()) return nullptr;
    auto web = engine::WebRequest::Post(url, _cryption->ConductEncryption(data), kFormType);
    for (const auto& [name, value] : headers) web->SetRequestHeader(name, value);
    web->timeout = Timeout;
    // The request gets the same cryption that prepared the body, so both directions stay in one
    // format.
    auto request = std::make_shared<IDRequest>(std::move(web), _cryption,
                                               std::move(callbackHandler), std::move(errorHandler));
    // The limit is given twice, to the web request above and to the wrapper here, both from the
    // one Timeout setting.
    request->Send(static_cast<float>(Timeout));
    // Registered so that Update polls it; the caller may ignore the returned pointer.
    _requests.Add(request);
    return request;
}

void IdAuthentic::Update() {
    _requests.Poll(engine::Time::deltaTime);
}

}  // namespace game
