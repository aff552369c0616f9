/*
 * Turns the arguments after "report" into options, has EconomyReport play the sessions, and maps
 * what comes back to an exit status. The argc/argv Run only gathers the arguments, the program's
 * own path and the standard streams; the other Run does the work in a fixed order: parse,
 * announce, install the signal handlers, play, write the page, name the failed players. Progress
 * goes to out, problems to err.
 */
#include "apps/game/report_command.h"

#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <iostream>

#include "apps/game/report/economy_report.h"

namespace app {
namespace {

// This program's own file, so that each player runs the same build.
std::string OwnPath(const char* argv0) {
    char buf[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) return std::string(buf, static_cast<size_t>(n));
    return argv0;
}

void OnSignal(int) {
    EconomyReport::Interrupt();
}

}  // namespace

bool ReportCommand::Handles(int argc, char** argv) {
    return argc > 1 && std::string(argv[1]) == "report";
}

// Needs argc of at least 2, as Handles ensures; otherwise argv + 2 would lie past argv + argc.
int ReportCommand::Run(int argc, char** argv) {
    return Run(std::vector<std::string>(argv + 2, argv + argc), OwnPath(argv[0]), std::cout,
               std::cerr);
}

int ReportCommand::Run(const std::vector<std::string>& args, const std::string& gameBinary,
                       std::ostream& out, std::ostream& err) {
    ReportOptions options;
    std::string error;
    if (!ParseReportOptions(args, options, error)) {
        err << "game report: " << error << "\n" << ReportUsage();
        return 2;
    }
    if (options.help) {
        out << ReportUsage();
        return 0;
    }
    options.gameBinary = gameBinary;
    out << "report: " << options.players << " players, " << options.Sessions() << " session"
        << (options.Sessions() == 1 ? "" : "s") << " each, " << options.Parallel() << " at once\n";
    // Pushes the line out now; otherwise it could sit in the buffer while the sessions play.
    out.flush();
    // Ctrl+C reaches the players too (they end their session as interrupted); the
    // report starts no new session and writes the page of what was played.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    EconomyReport report = EconomyReport::Run(options);
    if (!report.WritePage(error)) {
        err << "game report: " << error << "\n";
        return 1;
    }
    // Failed players don't stop the page from being written. Indexes count from 0 and are shown
    // from 1.
    for (const PlayerFigures& p : report.players())
        if (!p.ok()) err << "game report: player " << p.index + 1 << ": " << p.failure << "\n";
    char took[64];
    std::snprintf(took, sizeof took, "%.1f", report.realSeconds());
    out << "report: " << options.outDir << "/report.html and report.csv in " << took << " s"
        << (report.Failed() ? ", " + std::to_string(report.Failed()) + " players failed"
                            : std::string())
        << "\n";
    return report.Failed() ? 1 : 0;
}

}  // namespace app
