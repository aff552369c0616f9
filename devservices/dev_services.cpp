/*
 * Serves the game's outside parties from one HTTP server on 127.0.0.1. Start builds an Impl step
 * by step (settings, key, faults, store, routes, port, listening thread) and keeps it once the
 * server runs, so a failed step leaves the object stopped. Requests to the service paths pass
 * through Impl::Serve, which applies the path's fault and then asks the game server, the real-name
 * service or a download handler for the body. Request threads and the run-time setters share
 * faults and settings under Impl::mutex, while the keys and addresses are fixed before the thread
 * starts. Stop wakes delayed answers, joins the thread and then closes the store.
 */
#include "devservices/dev_services.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "devservices/connection.h"
#include "devservices/database.h"
#include "devservices/game_server.h"
#include "devservices/real_name_service.h"
#include "devservices/text_cipher.h"
#include "engine/io/data_folder_lock.h"
#include "engine/net/http_date.h"
#include "engine/sys/log.h"

namespace devservices {
namespace {

// 1 << 20 is 1,048,576 bytes; the HTTP library refuses a longer request body before a handler sees
// it.
constexpr size_t kMaxBody = 1 << 20;
// Applies to a generated secret; one given in the settings is taken at whatever length it has.
constexpr size_t kAppSecretLength = 32;
// Free room below which the store is not made or grown on the disk.
constexpr uintmax_t kStoreRoomBytes = 4 * 1024 * 1024;
// Sent as it stands where the answer is in clear, but enciphered for the bundle, so that the
// client gets past deciphering and fails at parsing.
const char* const kNotJson = "this is not JSON";
// Without a leading slash, because the POST route captures the path after it.
const char* const kRealNamePrefix = "api/open/";
const char* const kGarbage = "%% not cipher text, not JSON %%";

// Returns false so that a bool function can refuse in one statement; a caller that passed no error
// pointer just loses the text.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// The refusal of a plain download: HTTP 403.
std::string Forbid(httplib::Response& res) {
    // The status is set here and the returned text becomes the body, since Serve puts whatever an
    // answer returns into the response.
    res.status = 403;
    return "refused";
}

// The match is exact, and "*" is in the list itself, so the catch-all passes too.
bool IsFaultPath(const std::string& path) {
    const auto& paths = DevServices::FaultPaths();
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

}  // namespace

// The assets folder is fixed when the program is built, so the path does not depend on the working
// directory.
std::string DefaultGameSettingsFile() {
    return std::string(DEVSERVICES_ASSETS_DIR) + "/settings.json";
}
std::string DefaultWithDrawTableFile() {
    return std::string(DEVSERVICES_ASSETS_DIR) + "/Config/WithDraw.json";
}
std::string DefaultSevenPrizeTableFile() {
    return std::string(DEVSERVICES_ASSETS_DIR) + "/Config/SevenGoalWithDrawItem.json";
}

std::string DefaultWithDrawVideoTableFile() {
    return std::string(DEVSERVICES_ASSETS_DIR) + "/Config/WithDrawVideo.json";
}

// A holder of 4321 is named as "process 4321"; zero or a negative number means the holder is not
// known.
std::string StoreInUseMessage(const std::string& dataDir, pid_t holder) {
    std::string who = holder > 0 ? "process " + std::to_string(holder) : "another process";
    return "the store " + dataDir + " is in use by " + who +
           ", another dev services; only one may serve a store: stop the other one, or give "
           "this one another --data-dir";
}

// gameSettingsFile stays as it was, so the network key and the shortest video time may still come
// from another folder.
void DevServicesOptions::UseContent(const std::string& assetsDir) {
    withdrawTableFile = assetsDir + "/Config/WithDraw.json";
    withdrawVideoTableFile = assetsDir + "/Config/WithDrawVideo.json";
    sevenPrizeTableFile = assetsDir + "/Config/SevenGoalWithDrawItem.json";
}

// Settings, options and SetFault are all checked against this list, so a new service path must be
// added here before it can have a fault of its own.
const std::vector<std::string>& DevServices::FaultPaths() {
    static const std::vector<std::string> paths{"connect",
                                                "checkaudit",
                                                "syncadcount",
                                                "addadcount",
                                                "bindwechat",
                                                "withdraw",
                                                "api/open/realNameAuth",
                                                "api/open/queryRealName",
                                                "api/open/loginReport",
                                                "ip",
                                                "version",
                                                "bundle",
                                                "*"};
    return paths;
}

// What lives from Start to Stop. Members are destroyed in reverse order: the game server goes
// before the database it refers to, and the database before the lock. The thread outlives the
// database in that order, so it must be joined before an Impl is destroyed.
struct DevServices::Impl {
    engine::DataFolderLock storeLock;  // taken before the store opens, released after it closes
    // Tells a store held by another process from the other failures of OpenStore; Start copies it
    // out.
    bool storeInUse = false;
    httplib::Server server;
    std::thread thread;
    Database db;
    std::unique_ptr<GameServer> game;
    std::unique_ptr<RealNameService> realName;
    std::string networkKey;
    std::string appSecret;
    // Filled in after the port is bound and before the thread starts, so handlers read it without
    // the lock.
    DevServicesUrls urls;

    std::mutex mutex;  // guards the members below
    std::condition_variable wake;
    bool stopping = false;
    // Keyed by path without the leading slash; "*" is looked up when a path has no entry.
    std::map<std::string, Fault> faults;
    DevServicesSettings settings;
    std::shared_ptr<engine::ClockSource> clock = std::make_shared<engine::SystemClock>();

    // A path's own fault replaces the "*" one and is not merged with it: with "*" at delay:500 and
    // "ip" at refuse, the IP answer is refused at once. The result is a copy, so the lock is free
    // again before any delay.
    Fault FaultFor(const std::string& path) {
        std::lock_guard lock(mutex);
        auto it = faults.find(path);
        if (it == faults.end()) it = faults.find("*");
        return it == faults.end() ? Fault{} : it->second;
    }

    // Sleeps for the fault's delay; false when the services stop meanwhile.
    bool Delay(int ms) {
        std::unique_lock lock(mutex);
        // wait_for returns the predicate's value, so true means stopping and is turned round. The
        // mutex is released while waiting, which lets other requests and the setters go on.
        return !wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
    }

    // The common part of every path: the fault's delay, status and close, then
    // the answer (which itself sees the fault, for the answer-replacing kinds).
    template <class Answer>
    void Serve(const std::string& faultPath, const httplib::Request& req, httplib::Response& res,
               const char* contentType, Answer&& answer) {
        // Set before the fault is looked at, so faulted answers carry the services' clock too.
        res.set_header("Date", engine::HttpDate(clock->UtcNow()));
        Fault fault = FaultFor(faultPath);
        // The delay comes before the other kinds: "delay:3000,status:500" waits three seconds and
        // then answers 500.
        if (fault.delayMs > 0 && !Delay(fault.delayMs)) {
            res.status = 503;
            return;
        }
        if (fault.kind == Fault::Kind::HttpStatus) {
            res.status = fault.code;
            res.set_content("fault: status " + std::to_string(fault.code), "text/plain");
            return;
        }
        if (fault.kind == Fault::Kind::Close) {
            // The connection is named by its two port numbers, as the handler is given no socket.
            ShutDownConnection(req.local_port, req.remote_port);
            res.status = 500;
            return;
        }
        // The answer is computed here and not earlier, so a request under a status or close fault
        // changes nothing in the store, and a delayed one changes it after the delay.
        res.set_content(answer(fault), contentType);
    }

    bool OpenStore(const DevServicesOptions& options, std::string* error);
    void Route();
};

// Takes the lock, opens the database, settles the app secret, loads the tables and creates both
// services, in that order. It stops at the first failure; the caller then drops the whole Impl,
// which closes the store and frees the lock.
bool DevServices::Impl::OpenStore(const DevServicesOptions& options, std::string* error) {
    std::error_code ec;
    // The folder must be there before the lock file and the database can be placed in it; one that
    // exists already is no error.
    std::filesystem::create_directories(options.dataDir, ec);
    // One process per store: two would each book a payout the other booked already.
    switch (storeLock.Acquire(options.dataDir, kStoreLockFile)) {
        case engine::DataFolderLock::Result::Held:
            break;
        case engine::DataFolderLock::Result::InUse:
            storeInUse = true;
            return Fail(error, StoreInUseMessage(options.dataDir, storeLock.holder()));
        case engine::DataFolderLock::Result::Unavailable:
            return Fail(error, "cannot lock the store folder " + options.dataDir + ": " +
                                   storeLock.error());
    }
    std::string path = (std::filesystem::path(options.dataDir) / "devservices.db").string();
    // On a disk short of room the store is kept in memory for this run: the
    // room left is the player's, whose save must never lose it to the ledger.
    std::filesystem::space_info room = std::filesystem::space(options.dataDir, ec);
    // With 3 MiB free, 3,145,728 is below 4,194,304 and the log says 3072 KB. If the free room
    // cannot be read, the disk is used as usual. In memory, bookings and a generated secret last
    // for this run, and a database already in the folder is not read.
    if (!ec && room.available < kStoreRoomBytes) {
        engine::Log::Error("devservices: only " + std::to_string(room.available / 1024) + " KB free at " +
                           options.dataDir + "; the store is kept in memory for this run");
        path = ":memory:";
    }
    std::string dbError;
    if (!db.Open(path, &dbError, options.syncEachCommit))
        return Fail(error, "cannot open the store " + path + ": " + dbError);
    // Must come before the secret is looked up, since a new store has no tables yet.
    if (!db.Exec("CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)"))
        return Fail(error, "cannot set up the store " + path);

    // A secret from the settings wins and is not written to the store, so taking it out of the
    // settings later brings the stored one back.
    appSecret = settings.AppSecret;
    if (appSecret.empty()) {
        // Generated once and kept, so the secret the game was handed stays valid.
        auto row = db.QueryRow("SELECT value FROM meta WHERE key = 'app_secret'");
        if (row) {
            appSecret = row->Text(0);
        } else {
            appSecret = RandomAlphanumeric(kAppSecretLength);
            // A secret that could not be kept stops the start: the next run would make another
            // one.
            if (!db.Run("INSERT INTO meta (key, value) VALUES ('app_secret', ?)", {appSecret}))
                return Fail(error, "cannot store the app secret in " + path);
        }
    }

    std::vector<WithDrawConfig> tiers;
    if (!LoadWithDrawTiers(options.withdrawTableFile, settings, &tiers, error)) return false;
    std::vector<WithDrawVideoConfig> benefits;
    if (!LoadBenefitRows(options.withdrawVideoTableFile, &benefits, error)) return false;
    std::vector<SevenGoalWithDrawItemConfig> prizes;
    if (!LoadSevenPrizes(options.sevenPrizeTableFile, &prizes, error)) return false;
    // Set before the services are built, so that both of them and the Date header tell the same
    // time.
    clock = options.clock ? options.clock : std::make_shared<engine::SystemClock>();
    game = std::make_unique<GameServer>(db, networkKey, std::move(tiers), std::move(benefits),
                                        clock);
    game->SetSevenPrizes(std::move(prizes));
    realName =
        std::make_unique<RealNameService>(db, appSecret, settings.PendingVerifications, clock);
    // The first source that applies wins: with AdReportSeconds 5 and videoSeconds 15 the interval
    // is 5 seconds, with AdReportSeconds 0 it is 15. Zero or a negative setting counts as not set.
    double interval = settings.AdReportSeconds > 0 ? settings.AdReportSeconds
                      : options.videoSeconds     ? *options.videoSeconds
                                                 : ShortestVideoSeconds(options.gameSettingsFile);
    game->SetAdReportInterval(interval);
    realName->SetSignatureWindow(settings.SignatureWindowSeconds);
    // One transaction for every table: a new store costs one sync, not one per table.
    if (!db.Transaction([&] { return game->CreateSchema() && realName->CreateSchema(); }))
        return Fail(error, "cannot set up the store " + path);
    return true;
}

void DevServices::Impl::Route() {
    // Real-name paths all lie under "api/open/"; every other POST is the game server's.
    server.Post(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
        // "POST /withdraw" gives "withdraw", the form in which fault paths and the game server
        // compare it.
        std::string path = req.matches[1];
        // rfind with position 0 can match at the start alone, which makes it a prefix test.
        if (path.rfind(kRealNamePrefix, 0) == 0) {
            Serve(path, req, res, "application/json; charset=utf-8",
                  [&](const Fault& fault) {
                      return realName->Handle(path, req.body, fault, req.get_header_value("pi"));
                  });
            return;
        }
        // Settled before Serve, because the path also picks the fault. Without the header it stays
        // empty and the game server refuses it as unknown.
        if (path.empty()) path = req.get_header_value("url");
        Serve(path, req, res, "text/plain; charset=utf-8", [&](const Fault& fault) {
            return game->Handle(path, req.get_header_value("token"), req.body, fault);
        });
    });
    // The handlers copy what they need from the settings under the lock and write the JSON after
    // releasing it, so a setter can run meanwhile.
    auto ip = [this](const httplib::Request& req, httplib::Response& res) {
        Serve("ip", req, res, "application/json; charset=utf-8", [&](const Fault& fault) {
            if (fault.kind == Fault::Kind::Garbage) return std::string(kGarbage);
            if (fault.kind == Fault::Kind::BadJson) return std::string(kNotJson);
            IPInfo info;
            {
                std::lock_guard lock(mutex);
                info = settings.Ip;
            }
            if (fault.kind == Fault::Kind::Refuse) info.status = "fail";
            // With no address in the settings the caller's own is reported.
            if (info.query.empty()) info.query = req.remote_addr;
            return engine::json::Write(info);
        });
    };
    server.Get("/json/", ip);
    server.Get("/json", ip);
    server.Get("/version", [this](const httplib::Request& req, httplib::Response& res) {
        Serve("version", req, res, "application/json; charset=utf-8", [&](const Fault& fault) {
            if (fault.kind == Fault::Kind::Refuse) return Forbid(res);
            if (fault.kind == Fault::Kind::Garbage) return std::string(kGarbage);
            if (fault.kind == Fault::Kind::BadJson) return std::string(kNotJson);
            VersionSettings v;
            {
                std::lock_guard lock(mutex);
                v = settings.Version;
            }
            // Filled by position, so the order must follow the members of VersionJson. An empty
            // UpdateURL becomes this server's bundle address, and the app secret is enciphered
            // although the rest is in clear.
            VersionJson json{
                v.Version,     v.UpdateType, v.UpdateURL.empty() ? urls.bundle : v.UpdateURL,
                v.Audit,       v.CheckIds,   Encipher(appSecret, networkKey),
                v.regionNames, v.AdType};
            return engine::json::Write(json);
        });
    });
    server.Get("/bundle", [this](const httplib::Request& req, httplib::Response& res) {
        Serve("bundle", req, res, "text/plain; charset=utf-8", [&](const Fault& fault) {
            if (fault.kind == Fault::Kind::Refuse) return Forbid(res);
            if (fault.kind == Fault::Kind::Garbage) return std::string(kGarbage);
            if (fault.kind == Fault::Kind::BadJson) return Encipher(kNotJson, networkKey);
            TableJson bundle;
            {
                std::lock_guard lock(mutex);
                // Built under the lock because it reads the settings; writing and enciphering need
                // no lock.
                bundle.TableList = BundleItems(settings);
            }
            return Encipher(engine::json::Write(bundle), networkKey);
        });
    });
}

DevServices::DevServices() = default;
// An Impl must not go away with its thread still joinable, as destroying such a std::thread ends
// the process.
DevServices::~DevServices() {
    Stop();
}

std::optional<DevServicesUrls> DevServices::Start(const DevServicesOptions& options,
                                                  std::string* error) {
    if (impl_) {
        Fail(error, "the dev services are already running");
        return std::nullopt;
    }
    if (options.dataDir.empty()) {
        Fail(error, "the dev services need a data directory");
        return std::nullopt;
    }
    // Held locally until the server runs; an early return destroys it and with it whatever was
    // opened so far.
    auto impl = std::make_unique<Impl>();
    impl->settings = options.settings;
    if (!options.settingsFile.empty() &&
        !LoadSettingsFile(options.settingsFile, &impl->settings, error))
        return std::nullopt;

    impl->networkKey = options.networkKey;
    if (impl->networkKey.empty()) {
        if (!ReadNetworkKey(options.gameSettingsFile, options.networkKeyMember, &impl->networkKey,
                            error))
            return std::nullopt;
    } else if (!IsValidNetworkKey(impl->networkKey)) {
        Fail(error, "the network key must have 16 or 32 characters");
        return std::nullopt;
    }

    for (const auto& [path, text] : impl->settings.Faults) {
        std::string faultError;
        std::optional<Fault> fault = Fault::Parse(text, &faultError);
        // Text that does not parse is reported before an unknown path, so "ipp=refuse" gives "no
        // such path" and "ipp=xyz" gives the parser's message.
        if (!fault || !IsFaultPath(path)) {
            Fail(error,
                 "fault " + path + "=" + text + ": " + (fault ? "no such path" : faultError));
            return std::nullopt;
        }
        impl->faults[path] = *fault;
    }
    // Runs after the settings' faults so that an entry here replaces theirs for the same path. No
    // lock is needed, as no other thread exists yet.
    for (const auto& [path, fault] : options.faults) {
        if (!IsFaultPath(path)) {
            Fail(error, "fault for " + path + ": no such path");
            return std::nullopt;
        }
        impl->faults[path] = fault;
    }

    storeInUse_ = false;
    if (!impl->OpenStore(options, error)) {
        // Copied to the object because the Impl ends with this return.
        storeInUse_ = impl->storeInUse;
        return std::nullopt;
    }

    httplib::Server& server = impl->server;
    server.set_payload_max_length(kMaxBody);
    // One request per connection, so no kept-alive socket delays a stop.
    server.set_keep_alive_max_count(1);
    impl->Route();
    if (!options.webRoot.empty()) {
        // Only files inside the folder are served (the library refuses paths that leave it).
        if (!server.set_mount_point("/web", options.webRoot)) {
            Fail(error, "no folder to serve at " + options.webRoot);
            return std::nullopt;
        }
        // Browsers compile a module while it downloads only if it comes with this type.
        server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
        server.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
    }
    int port = options.port;
    if (port == 0) {
        port = server.bind_to_any_port("127.0.0.1");
    } else if (!server.bind_to_port("127.0.0.1", port)) {
        // Brings both ways of binding to one failure value for the test below.
        port = -1;
    }
    if (port <= 0) {
        Fail(error, "cannot listen on 127.0.0.1:" + std::to_string(options.port));
        return std::nullopt;
    }
    std::string base = "http://127.0.0.1:" + std::to_string(port);
    // Filled by position; the IP address has no trailing slash because "/json/" is appended to it.
    impl->urls = {base + "/", base + "/", base, base + "/version", base + "/bundle", port};
    // The server lives inside the heap-allocated Impl, so this reference stays valid when the
    // pointer is moved into impl_.
    impl->thread = std::thread([&server] {
        // The answer to a client that has gone away must not end the process:
        // SIGPIPE stays blocked in this thread and the worker threads it starts.
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        server.listen_after_bind();
    });
    // Waits up to 1000 times 2 ms, about two seconds, so that the addresses are handed out once
    // the server is running.
    for (int i = 0; i < 1000 && !server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!server.is_running()) {
        server.stop();
        // Joined before the return, which destroys the server the thread uses.
        impl->thread.join();
        Fail(error, "cannot serve on " + base);
        return std::nullopt;
    }
    urls_ = impl->urls;
    impl_ = std::move(impl);
    engine::Log::Info("devservices: serving on " + base);
    return urls_;
}

// Does nothing when not running, so a call before the destructor's own is harmless.
void DevServices::Stop() {
    if (!impl_) return;
    {
        std::lock_guard lock(impl_->mutex);
        // Set under the mutex, or a Delay that has just tested the flag could fall asleep after
        // the notification and sleep its full time.
        impl_->stopping = true;
    }
    // Comes before the join, which has to wait for the handlers still running.
    impl_->wake.notify_all();
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
    // The store closes here, after the last handler has ended.
    impl_.reset();
    urls_ = {};
}

bool DevServices::Running() const {
    return impl_ != nullptr;
}
const DevServicesUrls& DevServices::Urls() const {
    return urls_;
}

bool DevServices::SetFault(const std::string& path, const Fault& fault) {
    if (!impl_ || !IsFaultPath(path)) return false;
    std::lock_guard lock(impl_->mutex);
    // An empty fault is removed rather than stored, so the path falls back to "*" if that is set.
    if (fault.IsNone())
        impl_->faults.erase(path);
    else
        impl_->faults[path] = fault;
    return true;
}

// Also drops the faults that came from the settings and options; a request already being delayed
// keeps its copy.
void DevServices::ClearFaults() {
    if (!impl_) return;
    std::lock_guard lock(impl_->mutex);
    impl_->faults.clear();
}

void DevServices::SetVersion(const VersionSettings& version) {
    if (!impl_) return;
    std::lock_guard lock(impl_->mutex);
    impl_->settings.Version = version;
}

void DevServices::SetIpInfo(const IPInfo& ip) {
    if (!impl_) return;
    std::lock_guard lock(impl_->mutex);
    impl_->settings.Ip = ip;
}

void DevServices::SetBundleTables(const std::vector<TableItem>& tables) {
    if (!impl_) return;
    std::lock_guard lock(impl_->mutex);
    // The folder is emptied too, so that the bundle is built from the given tables and no folder.
    impl_->settings.BundleFolder.clear();
    impl_->settings.BundleTables = tables;
}

}  // namespace devservices
