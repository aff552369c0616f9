#pragma once
// The JSON records the outside parties speak with the game. Member names and
// their order are the wire format: the game reads and writes the same names.
#include <string>
#include <vector>

#include "engine/io/json.h"

namespace devservices {

// ---- game server ----

// Envelope of every game-server answer (enciphered as a whole).
struct Response {
    std::string status;  // "success", or anything else for a refusal
    std::string msg;     // success: the answer record's JSON; refusal: a NetError's JSON
    ENGINE_FIELDS(status, msg)
};

struct NetError {
    int errorCode = 0;
    std::string errorMsg;
    int action = 0;
    ENGINE_FIELDS(errorCode, errorMsg, action)
};

struct ConnectReq {
    std::string playerId;
    std::string gameId;
    ENGINE_FIELDS(playerId, gameId)
};

struct ConnectResp {
    std::string token;
    std::string signKey;
    int adCoin = 0;
    int adCount = 0;
    bool guest = true;  // no WeChat account bound yet
    ENGINE_FIELDS(token, signKey, adCoin, adCount, guest)
};

struct CheckAuditReq {
    std::string content;
    ENGINE_FIELDS(content)
};

struct SyncAdCountResp {
    int adCoin = 0;
    int adCount = 0;
    ENGINE_FIELDS(adCoin, adCount)
};

// Revenue record of one shown advertisement, forwarded by the game as the host sent it.
struct AAdInfo {
    int a_networkFirmId = 0;
    std::string a_adSourceId;
    int a_adSourceIndex = 0;
    std::string a_ecpm;
    int a_headerBiddingAdSource = 0;
    std::string a_showId;
    int a_publisherRevenue = 0;
    std::string a_currency;
    int a_country = 0;
    std::string a_placementId;
    int a_adFormat = 0;
    std::string a_ecpmPrecision;
    int a_adNetworkType = 0;
    std::string a_networkPlacementId;
    int a_ecpmLevel = 0;
    std::string a_segmentId;
    int a_scenarioId = 0;
    std::string a_scenarioRewardName;
    int a_scenarioRewardNumber = 0;
    std::string a_subChannel;
    int a_channel = 0;
    std::string a_customRule;
    ENGINE_FIELDS(a_networkFirmId, a_adSourceId, a_adSourceIndex, a_ecpm, a_headerBiddingAdSource,
                  a_showId, a_publisherRevenue, a_currency, a_country, a_placementId, a_adFormat,
                  a_ecpmPrecision, a_adNetworkType, a_networkPlacementId, a_ecpmLevel, a_segmentId,
                  a_scenarioId, a_scenarioRewardName, a_scenarioRewardNumber, a_subChannel,
                  a_channel, a_customRule)
};

// Kinds of a reported video.
enum class SyncAdType { Normal = 1, DailyBenifit = 2 };

struct AddAdCountReq {
    int adType = 0;
    AAdInfo aAdInfo;
    int gameLevel = 0;  // the player's game level when the video ended
    ENGINE_FIELDS(adType, aAdInfo, gameLevel)
};

struct BindWeChatReq {
    std::string userId;
    std::string openId;
    ENGINE_FIELDS(userId, openId)
};

struct BindWeChatResp {
    bool success = false;
    ENGINE_FIELDS(success)
};

struct WithdrawReq {
    std::string withdrawId;    // tier code in decimal: row id x 100 + ordinal of the withdrawal
    std::string withDrawType;  // what is withdrawn: empty for a tier of the withdrawal table
    int gameLevel = 0;         // the player's game level when asking
    // The payout's own key (a client may send one request again after a lost
    // answer): each key is booked once and a repeat gets the first answer.
    // Empty for a client that sends none.
    std::string requestKey;
    ENGINE_FIELDS(withdrawId, withDrawType, gameLevel, requestKey)
};

struct WithdrawResp {
    bool success = false;
    int adCoin = 0;
    int adCount = 0;
    ENGINE_FIELDS(success, adCoin, adCount)
};

// One withdrawal tier, as the game's withdrawal table holds it.
struct WithDrawConfig {
    int id = 0;
    float amount = 0;        // yuan
    std::string costAdCoin;  // comma-separated cost of the 1st, 2nd, ... withdrawal
    std::string songCount;   // comma-separated least game level of the 1st, 2nd, ... withdrawal
    int maxCount = 0;        // -1 no limit, 0 disabled
    ENGINE_FIELDS(id, amount, costAdCoin, songCount, maxCount)
};

// One daily-benefit withdrawal row, as the game's video withdrawal table holds it.
struct WithDrawVideoConfig {
    int id = 0;
    float amount = 0;  // yuan
    int number = 0;    // withdrawals the row allows
    // The largest share of the row's bar one video fills: the fewest videos
    // that fill it are 1 / randomRatioMax, rounded up.
    float randomRatioMax = 1;
    ENGINE_FIELDS(id, amount, number, randomRatioMax)
};

// One seven-day prize, as the game's seven-day prize table holds it.
struct SevenGoalWithDrawItemConfig {
    int id = 0;
    int maxProgress = 0;
    float amount = 0;        // yuan shown
    float actualAmount = 0;  // yuan paid
    ENGINE_FIELDS(id, maxProgress, amount, actualAmount)
};

// ---- real-name service ----

struct idsInfo {
    std::string md5_id_card;
    ENGINE_FIELDS(md5_id_card)
};

struct IDInfo {
    std::string real_name;
    std::string id_card;
    int age = 0;
    int status = 0;  // 0 not verified, 1 verified, 2 verification pending
    idsInfo ids;
    std::string pi;
    ENGINE_FIELDS(real_name, id_card, age, status, ids, pi)
};

struct CheckIDResp {
    int code = 0;  // 0 = success
    IDInfo data;
    std::string msg;
    ENGINE_FIELDS(code, data, msg)
};

// ---- boot downloads ----

struct VersionJson {
    int Version = 0;
    int UpdateType = 0;
    std::string UpdateURL;
    int Audit = 0;
    int CheckIds = 0;
    std::string AppSecret;  // enciphered with the network key, Base64
    std::vector<std::string> regionNames;
    int AdType = 0;
    ENGINE_FIELDS(Version, UpdateType, UpdateURL, Audit, CheckIds, AppSecret, regionNames, AdType)
};

struct IPInfo {
    std::string status = "success";
    std::string country = "China";
    std::string query;  // the caller's address; empty in settings = the address seen
    std::string regionName = "Beijing";
    ENGINE_FIELDS(status, country, query, regionName)
};

struct TableItem {
    std::string TableName;
    std::string TableValue;
    ENGINE_FIELDS(TableName, TableValue)
};

struct TableJson {
    std::vector<TableItem> TableList;
    ENGINE_FIELDS(TableList)
};

}  // namespace devservices
