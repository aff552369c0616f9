#pragma once
// The real-name client: submits a name and an identity card number, queries an
// earlier verification by player id and reports each login of a verified player
// to the real-name service (signed form posts), and keeps the verified identity
// on the device under "ID_tovk", enciphered with the save cipher.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/json.h"
#include "game/foundation/singleton_behaviour.h"
#include "game/platform/request.h"

namespace game {

struct idsInfo {
    std::string md5_id_card;
    ENGINE_FIELDS(md5_id_card)
};

// The identity record.
struct IDInfo {
    std::string real_name;
    std::string id_card;
    int age = 0;
    int status = 0;  // 0 = not verified
    idsInfo ids;
    std::string pi;  // the service's id of the person, sent back in login reports
    ENGINE_FIELDS(real_name, id_card, age, status, ids, pi)
};

// Answer of every real-name request.
struct CheckIDResp {
    int code = 0;  // 0 = success
    IDInfo data;
    std::string msg;
    ENGINE_FIELDS(code, data, msg)
};

// One real-name request: the success handler gets the record, the error
// handler the service's code, or 1001 for a transport error or a time-out.
class IDRequest : public HandledRequest<IDInfo, int> {
public:
    static constexpr int NetErrorCode = 1001;

    IDRequest(std::shared_ptr<engine::WebRequest> request,
              std::shared_ptr<const ICryption> cryption, CallbackHandler callbackHandler,
              ErrorHandler errorHandler);

protected:
    void HandleAnswer(const std::string& plain) override;
    void RunErrorHandler() override;
};

class IdAuthentic : public SingletonBehaviour<IdAuthentic> {
public:
    static constexpr const char* IDKey = "ID_tovk";

    // Base address of the service (ends with a slash; from the settings when
    // created), the paths appended to it, and the time-out in seconds.
    std::string Url;
    std::string CheckID = "api/open/realNameAuth";
    std::string QueryName = "api/open/queryRealName";
    std::string Login = "api/open/loginReport";
    int Timeout = 3;

    // The verified identity of this device's player; none until loaded or set.
    std::optional<IDInfo> idInfo;
    // The plain signing secret; empty until the boot has read the version
    // description.
    std::string AppSecret;

    // Reads "ID_tovk" into idInfo; an absent, empty or unreadable record leaves
    // idInfo as it is, without a message. Also done when the object is created.
    void LoadIDInfo();
    // 0 no identity, 1 under 18, 2 status 2 (pending), 3 verified adult.
    int idState() const;
    // AppSecret = str deciphered with the network cipher. Throws CryptionError
    // (AppSecret unchanged) when str does not decipher.
    void setAppSecret(const std::string& str);
    // idInfo = data, stored enciphered under "ID_tovk"; a failed store is logged
    // and leaves the stored text as it was.
    void setIDInfo(const IDInfo& data);

    // Sends nothing (nullptr) for a name or card number the form would refuse.
    std::shared_ptr<IDRequest> sendCheckID(const std::string& checkName, const std::string& checkId,
                                           IDRequest::CallbackHandler callbackHandler,
                                           IDRequest::ErrorHandler errorHandler);
    std::shared_ptr<IDRequest> sendQuery(IDRequest::CallbackHandler callbackHandler,
                                         IDRequest::ErrorHandler errorHandler);
    // Needs a loaded identity: without one nothing is sent.
    std::shared_ptr<IDRequest> sendLoginReport();

    // Posts data (a form body) to url, with the extra headers given; nothing is
    // sent for empty data.
    using Headers = std::vector<std::pair<std::string, std::string>>;
    std::shared_ptr<IDRequest> Send(const std::string& url, const std::string& data,
                                    IDRequest::CallbackHandler callbackHandler,
                                    IDRequest::ErrorHandler errorHandler,
                                    const Headers& headers = {});

    // The header of a query that shows the service this device holds the
    // identity it asks about (the `pi` of the stored record): the service tells
    // a player's verdict to no one else.
    static constexpr const char* kIdentityHeader = "pi";

    // The signed query: str, "&sign=", and the MD5 of str ":" secret.
    static std::string GetSendStr(const std::string& str, const std::string& AppSecret);
    // 32 lower-case hex digits of the MD5 of the UTF-8 bytes of input.
    static std::string GetMD5WithString(const std::string& input);

    std::optional<NetError> ConsumeError() { return _requests.ConsumeError(); }
    size_t PendingRequests() const { return _requests.Count(); }

    void Update() override;

protected:
    void OnSingletonAwake() override;

private:
    // Posts the query text of the pairs as it is signed (values as text, which
    // the form check keeps free of anything that needs escaping).
    std::shared_ptr<IDRequest> SendSigned(const std::string& path,
                                          const std::map<std::string, std::string>& pairs,
                                          IDRequest::CallbackHandler callbackHandler,
                                          IDRequest::ErrorHandler errorHandler,
                                          const Headers& headers = {});
    static std::map<std::string, std::string> HostPairs();

    std::shared_ptr<const ICryption> _cryption;
    RequestQueue<IDRequest> _requests;
};

}  // namespace game
