#pragma once
// The game server's records: the answer envelope, the error record and the
// bodies of "connect" and "checkaudit". Member names and their order are the
// wire format (written in declaration order, strings even when empty).
#include <string>

#include "engine/io/json.h"

namespace game {

// Error record of a failed request; also the JSON a refusing server puts in `msg`.
struct NetError {
    int errorCode = 0;
    std::string errorMsg;
    int action = 0;
    ENGINE_FIELDS(errorCode, errorMsg, action)
};

// Envelope of every game-server answer (after deciphering).
struct Response {
    std::string status;  // "success" on success
    std::string msg;     // success: the answer record's JSON; otherwise a NetError's JSON
    ENGINE_FIELDS(status, msg)
};

struct ConnectReq {
    std::string playerId;
    std::string gameId;
    ENGINE_FIELDS(playerId, gameId)
};

struct ConnectResp {
    std::string token;
    std::string signKey;  // the session key
    int adCoin = 0;
    int adCount = 0;
    bool guest = false;  // no WeChat account bound yet
    ENGINE_FIELDS(token, signKey, adCoin, adCount, guest)
};

struct CheckAuditReq {
    std::string content;  // the host's game id followed by "-inAudit"
    ENGINE_FIELDS(content)
};

// Declared with the protocol; no request carries it.
struct AdData {
    std::string playerId;
    std::string gameId;
    int adType = 0;
    ENGINE_FIELDS(playerId, gameId, adType)
};

}  // namespace game
