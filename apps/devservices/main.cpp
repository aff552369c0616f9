// The dev services as a standalone process:
//   devservices --port N --data-dir DIR [--settings FILE] [--game-settings FILE]
//               [--withdraw-table FILE] [--fault PATH=MODE ...]
// prints the addresses and serves until it is ended (SIGINT or SIGTERM). A store
// another devservices serves is refused with exit status 3, naming that process.
//   devservices ledger --data-dir DIR
// prints the game server's payout ledger of that store, one withdrawal a line.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "devservices/dev_services.h"
#include "devservices/ledger.h"
#include "engine/io/data_folder_lock.h"
#include "engine/sys/log.h"

namespace {

// The text goes to stderr, for --help as well, so stdout carries only addresses or ledger lines.
// Its single %s takes the default game settings path, so any other percent sign added to the text
// must be doubled.
void Usage() {
    std::fprintf(stderr,
                 "usage: devservices --port N --data-dir DIR [--settings FILE]\n"
                 "                   [--game-settings FILE] [--assets DIR] [--withdraw-table FILE]\n"
                 "                   [--fault PATH=MODE ...] [--web-root DIR]\n"
                 "  --port N            port on 127.0.0.1 (0 = any free port)\n"
                 "  --data-dir DIR      folder of the services' store\n"
                 "  --settings FILE     the services' settings (JSON)\n"
                 "  --game-settings F   the game's settings file holding the network key\n"
                 "                      (default %s)\n"
                 "  --assets DIR        the game's content folder: the withdrawal, daily-benefit\n"
                 "                      and seven-day prize tables of DIR/Config (default: the\n"
                 "                      build's assets folder)\n"
                 "  --withdraw-table F  the withdrawal table alone, over --assets\n"
                 "  --fault PATH=MODE   e.g. connect=delay:3000, version=status:503,\n"
                 "                      withdraw=refuse:7, bundle=garbage, ip=close\n"
                 "  --web-root DIR      serves the browser build's page from DIR under /web/\n"
                 "       devservices ledger --data-dir DIR\n"
                 "  prints the payout ledger of the store in DIR\n",
                 devservices::DefaultGameSettingsFile().c_str());
}

// Takes decimal digits only, so a sign, a space or trailing letters fail. *port is written on
// success alone; after a failure the caller's value is unchanged.
bool ParsePort(std::string_view text, int* port) {
    // Five digits at most keep the sum at 99999 or below, so the int cannot overflow in the loop.
    // The length counts leading zeros: "00080" gives 80, "000080" is refused.
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        // "808" builds up as 8, 80, 808.
        value = value * 10 + (c - '0');
    }
    if (value > 65535) return false;
    *port = value;
    return true;
}

}  // namespace

// "ledger --data-dir DIR": the operator's view of the payouts.
int PrintLedger(int argc, char** argv) {
    // The count is exact: program name, "ledger", "--data-dir" and the folder. Bad usage returns
    // 2, a ledger that cannot be read returns 1.
    if (argc != 4 || std::string_view(argv[2]) != "--data-dir") {
        Usage();
        return 2;
    }
    std::string error;
    auto entries = devservices::ReadLedger(argv[3], &error);
    if (!entries) {
        std::fprintf(stderr, "devservices: %s\n", error.c_str());
        return 1;
    }
    std::fputs(devservices::FormatLedger(*entries).c_str(), stdout);
    return 0;
}

int main(int argc, char** argv) {
    // Tested before the option loop, which would take "ledger" for an option name and the next
    // argument for its value.
    if (argc >= 2 && std::string_view(argv[1]) == "ledger") return PrintLedger(argc, argv);
    devservices::DevServicesOptions options;
    // Port 0 is a valid request, so the number itself cannot show whether --port was given.
    bool havePort = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        bool hasValue = i + 1 < argc;
        // Help stands alone, so it is tested before the check for a value. In "--port --help" it
        // is consumed as the port's value and refused there.
        if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        }
        if (!hasValue) {
            std::fprintf(stderr, "devservices: %s needs a value\n", argv[i]);
            Usage();
            return 2;
        }
        // Moves i onto the value, so the loop's ++i reaches the next option and argv[i - 1] below
        // is the option's name.
        std::string value = argv[++i];
        if (arg == "--port") {
            if (!ParsePort(value, &options.port)) {
                std::fprintf(stderr, "devservices: not a port: %s\n", value.c_str());
                return 2;
            }
            havePort = true;
        } else if (arg == "--data-dir") {
            options.dataDir = value;
        } else if (arg == "--settings") {
            options.settingsFile = value;
        } else if (arg == "--game-settings") {
            options.gameSettingsFile = value;
        } else if (arg == "--assets") {
            std::string table = options.withdrawTableFile;
            options.UseContent(value);
            // A --withdraw-table given before --assets still holds.
            if (table != devservices::DefaultWithDrawTableFile()) options.withdrawTableFile = table;
        } else if (arg == "--withdraw-table") {
            // Given after --assets, this replaces the table path UseContent left.
            options.withdrawTableFile = value;
        } else if (arg == "--web-root") {
            options.webRoot = value;
        } else if (arg == "--fault") {
            std::string path, error;
            devservices::Fault fault;
            if (!devservices::ParseFaultAssignment(value, &path, &fault, &error)) {
                std::fprintf(stderr, "devservices: %s\n", error.c_str());
                return 2;
            }
            // Keyed by path: a repeated --fault for one path replaces the earlier one, while
            // different paths add up.
            options.faults[path] = fault;
        } else {
            std::fprintf(stderr, "devservices: unknown option %s\n", argv[i - 1]);
            Usage();
            return 2;
        }
    }
    // Checked after the loop, so the options may come in any order. An empty --data-dir value
    // counts as missing.
    if (!havePort || options.dataDir.empty()) {
        Usage();
        return 2;
    }

    // SIGINT and SIGTERM are taken by sigwait below; blocked before any thread
    // starts, so every service thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A signal that arrives during Start stays pending until sigwait takes it. Unblocked, its
    // default action would end the process without Stop.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    devservices::DevServices services;
    std::string error;
    std::optional<devservices::DevServicesUrls> urls = services.Start(options, &error);
    if (!urls) {
        std::fprintf(stderr, "devservices: %s\n", error.c_str());
        return services.StoreWasInUse() ? engine::DataFolderLock::kInUseExitStatus : 1;
    }
    std::printf("game server: %s\nreal-name: %s\nip: %s\nversion: %s\nbundle: %s\n",
                urls->gameServer.c_str(), urls->realName.c_str(), urls->ipService.c_str(),
                urls->version.c_str(), urls->bundle.c_str());
    // Uses the port Start reports, since the requested one may be 0.
    if (!options.webRoot.empty())
        std::printf("page: http://127.0.0.1:%d/web/game.html\n", urls->port);
    // Stdout into a pipe or file is fully buffered, and the process now blocks; without the flush
    // a reader would not see the addresses until exit.
    std::fflush(stdout);

    int signal = 0;
    // Returns on the main thread as an ordinary call, so the logging and Stop below are free of
    // the limits of a signal handler. Both signals lead to the same shutdown.
    sigwait(&stopSignals, &signal);
    engine::Log::Info("devservices: stopping");
    services.Stop();
    return 0;
}
