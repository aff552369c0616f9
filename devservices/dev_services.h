#pragma once
// The outside parties of the game as loopback HTTP services on one port of
// 127.0.0.1: the game server, the real-name service, the IP geolocation answer,
// the version description and the table bundle. They run on their own threads
// (they are a separate party; the game talks to them over HTTP only) and keep
// their state in SQLite in their data directory.
//
// Addresses under http://127.0.0.1:PORT (one port serves every party; their
// paths do not overlap, so each base address is the root):
//   POST /PATH               game-server paths (see game_server.h); POST / itself
//                            with the header "url" for a request without body
//   POST /api/open/PATH      real-name paths (see real_name_service.h)
//   GET  /json/              the IP answer `IPInfo` (the game appends "/json/")
//   GET  /version            the version description `VersionJson`, in clear
//   GET  /bundle             the table bundle `TableJson`, enciphered with the
//                            network key
// Fault paths (SetFault, settings "Faults", --fault): the game-server paths
// ("connect", ...), the real-name paths ("api/open/realNameAuth", ...), "ip",
// "version", "bundle", and "*" for every path without a fault of its own.
#include <sys/types.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devservices/fault.h"
#include "devservices/settings.h"
#include "engine/sys/clock.h"

namespace devservices {

// One dev services per store: Start takes an exclusive lock on this file of the
// data directory for as long as the services run (the lock goes with the
// process), and refuses a folder whose lock another process holds.
inline constexpr const char* kStoreLockFile = "devservices.lock";
std::string StoreInUseMessage(const std::string& dataDir, pid_t holder);

// The game's settings file and withdrawal table in the source tree's assets.
std::string DefaultGameSettingsFile();
std::string DefaultWithDrawTableFile();
std::string DefaultWithDrawVideoTableFile();
std::string DefaultSevenPrizeTableFile();

struct DevServicesOptions {
    int port = 0;              // 0 = any free port
    std::string dataDir;       // required: the store (devservices.db) lives here
    std::string settingsFile;  // when set, read and used in place of `settings`
    DevServicesSettings settings;
    // The network key; when empty it is read from member networkKeyMember of the
    // game's settings file.
    std::string networkKey;
    std::string gameSettingsFile = DefaultGameSettingsFile();
    std::string networkKeyMember = "NetworkKey";
    std::string withdrawTableFile = DefaultWithDrawTableFile();
    std::string withdrawVideoTableFile = DefaultWithDrawVideoTableFile();
    std::string sevenPrizeTableFile = DefaultSevenPrizeTableFile();
    std::map<std::string, Fault> faults;         // over the settings' faults
    // How long the host's rewarded videos play: the least time between two video
    // reports of a player, unless the settings' AdReportSeconds say otherwise.
    // Unset = read from the game's settings file (ShortestVideoSeconds).
    std::optional<double> videoSeconds;
    std::shared_ptr<engine::ClockSource> clock;  // null = the system clock
    // Each commit synced to the disk before the answer (a standalone server).
    // Services inside the game's own process may skip the syncs: their write-
    // ahead log still outlives a kill of the process, only a power cut can take
    // the last commits, and the game does not wait on the disk for each answer.
    bool syncEachCommit = true;
    // When set, the files of this folder are served under "/web/" (the browser
    // build's page, which then reaches every service on its own origin).
    std::string webRoot;

    // Reads every table the services check (tiers, daily benefits, seven-day
    // prizes) from the content folder assetsDir, the one the game plays with, so
    // that the server and the game never judge a payout by different rows.
    void UseContent(const std::string& assetsDir);
};

struct DevServicesUrls {
    std::string gameServer;  // "http://127.0.0.1:PORT/": paths are appended
    std::string realName;    // the same root: paths are appended
    std::string ipService;   // "http://127.0.0.1:PORT": "/json/" is appended
    std::string version;
    std::string bundle;
    int port = 0;
};

class DevServices {
public:
    DevServices();
    ~DevServices();
    DevServices(const DevServices&) = delete;
    DevServices& operator=(const DevServices&) = delete;

    // Opens the store and starts serving. Nothing (error set) when a setting is
    // missing or wrong, the store is in use by another process (the error names
    // it) or cannot be opened, or the port cannot be bound.
    std::optional<DevServicesUrls> Start(const DevServicesOptions& options,
                                         std::string* error = nullptr);
    // Whether the last Start was refused because another process holds the store.
    bool StoreWasInUse() const { return storeInUse_; }
    // Stops serving (waking delayed answers) and closes the store.
    void Stop();
    bool Running() const;
    const DevServicesUrls& Urls() const;

    // Faults at run time; false for a path the services do not have.
    bool SetFault(const std::string& path, const Fault& fault);
    void ClearFaults();
    // What the boot downloads, at run time.
    void SetVersion(const VersionSettings& version);
    void SetIpInfo(const IPInfo& ip);
    void SetBundleTables(const std::vector<TableItem>& tables);

    static const std::vector<std::string>& FaultPaths();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    DevServicesUrls urls_;
    bool storeInUse_ = false;
};

}  // namespace devservices
