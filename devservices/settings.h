#pragma once
// Settings of the dev services: what the version description, the IP answer and
// the table bundle say, the app secret, the withdrawal tiers and the faults.
// A settings file is one JSON object with these members, each optional:
//
//   "AppSecret": ""            signing secret of the real-name service; empty =
//                              one is generated at the first start and kept in
//                              the data directory
//   "Version": {               the version description (the app secret is added,
//     "Version": 0,            enciphered with the network key)
//     "UpdateType": 1,         1 = newer tables to download, 2 = newer package
//     "UpdateURL": "",         empty = the bundle address of these services
//     "Audit": 0,              1 = the build is under store review
//     "CheckIds": 1,           1 = the real-name check is wanted
//     "regionNames": ["Beijing", "Shanghai", "Guangdong", "Zhejiang", "Jiangsu"],
//     "AdType": 0 },
//   "Ip": { "status": "success", "country": "China", "query": "",
//           "regionName": "Beijing" },     empty query = the caller's address
//   "BundleFolder": "",        every file of this folder goes into the bundle,
//                              named by its file name without extension; relative
//                              to the settings file's folder
//   "BundleTables": [ { "TableName": "...", "TableValue": "..." } ],
//                              the bundle when no folder is given
//   "WithDrawTiers": [ ... ]   tiers used when the game's withdrawal table
//                              (Config/WithDraw.json) is not there; the built-in
//                              set is DefaultWithDrawTiers() below
//   "PendingVerifications": false   true = a new verification is stored as
//                              pending (status 2) and turns verified at the
//                              player's next query
//   "Faults": { "connect": "delay:500", "version": "status:503" }
//                              per path, in the forms of fault.h
//   "AdReportSeconds": 0       the least time between two video reports of a
//                              player; 0 = the host's video length
//   "SignatureWindowSeconds": 300   how far a signed real-name "time" may lie
//                              from the clock
//
// The network key is not among them: it is the game's own setting, read from the
// game's settings file (member "NetworkKey" of assets/settings.json).
#include <map>
#include <string>
#include <vector>

#include "devservices/records.h"

namespace devservices {

struct VersionSettings {
    int Version = 0;
    int UpdateType = 1;
    std::string UpdateURL;
    int Audit = 0;
    int CheckIds = 1;
    std::vector<std::string> regionNames{"Beijing", "Shanghai", "Guangdong", "Zhejiang", "Jiangsu"};
    int AdType = 0;
    ENGINE_FIELDS(Version, UpdateType, UpdateURL, Audit, CheckIds, regionNames, AdType)
};

struct DevServicesSettings {
    std::string AppSecret;
    VersionSettings Version;
    IPInfo Ip;
    std::string BundleFolder;
    std::vector<TableItem> BundleTables;
    std::vector<WithDrawConfig> WithDrawTiers;  // empty = DefaultWithDrawTiers()
    bool PendingVerifications = false;
    std::map<std::string, std::string> Faults;
    // The shortest time between two video reports of a player, in seconds;
    // 0 = the shortest rewarded video the host plays (ShortestVideoSeconds).
    double AdReportSeconds = 0;
    // How far the signed "time" of a real-name request may lie from the clock.
    int SignatureWindowSeconds = 300;
    ENGINE_FIELDS(AppSecret, Version, Ip, BundleFolder, BundleTables, WithDrawTiers,
                  PendingVerifications, Faults, AdReportSeconds, SignatureWindowSeconds)
};

// Two cash tiers (0.3 yuan once for free; 1 yuan twice for 10 then 20 ad coins),
// one cash tier without limit (5 yuan for 50 ad coins) and one ingot tier
// (id 11, 0.5 yuan without limit for 5 ad coins).
std::vector<WithDrawConfig> DefaultWithDrawTiers();

// Reads a settings file; relative folders in it are made absolute against the
// file's folder. False with error set when it cannot be read or parsed.
bool LoadSettingsFile(const std::string& path, DevServicesSettings* settings, std::string* error);

// The network key: the text member `member` of the game's settings file. It must
// be 16 or 32 characters (AES-128 or AES-256).
bool ReadNetworkKey(const std::string& gameSettingsPath, const std::string& member,
                    std::string* key, std::string* error);
bool IsValidNetworkKey(const std::string& key);

// How long the host's rewarded videos play, in seconds: member "videoSeconds" of
// the member "desktopHost" of the game's settings file, or the host's default
// when the file or the member is not there. No video report comes sooner than
// that after the last one.
inline constexpr double kHostVideoSeconds = 2.0;
double ShortestVideoSeconds(const std::string& gameSettingsPath);

// The withdrawal tiers: the game's table file when it exists (a JSON array of
// tier rows), otherwise the settings' tiers, otherwise the built-in set. False
// with error set when the table file exists but cannot be read.
bool LoadWithDrawTiers(const std::string& tablePath, const DevServicesSettings& settings,
                       std::vector<WithDrawConfig>* tiers, std::string* error);

// The daily-benefit rows: the game's video withdrawal table when it exists,
// otherwise DefaultBenefitRows(). False with error set when the file exists but
// cannot be read.
std::vector<WithDrawVideoConfig> DefaultBenefitRows();
// The seven-day prizes: the game's prize table when it exists, else none (a
// prize withdrawal is then booked as LedgerKind::Other). False with error set
// when the file exists but cannot be read.
bool LoadSevenPrizes(const std::string& tablePath, std::vector<SevenGoalWithDrawItemConfig>* rows,
                     std::string* error);
bool LoadBenefitRows(const std::string& tablePath, std::vector<WithDrawVideoConfig>* rows,
                     std::string* error);

// The items of the table bundle: the folder's files when a folder is set,
// otherwise the settings' list.
std::vector<TableItem> BundleItems(const DevServicesSettings& settings);

}  // namespace devservices
