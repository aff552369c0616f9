/*
 * Puts content tables through game::TableCheck, handing it the catalogue's panel names, for two
 * callers. The command prints the whole problem list and turns it into an exit status, while the
 * start check boils its list down to one line or nothing. No state is kept between calls.
 */
#include "apps/game/tables_command.h"

#include <filesystem>
#include <iostream>
#include <set>

#include "game/foundation/table_check.h"
#include "game/scenes/panel_catalogue.h"

namespace app {

bool TablesCommand::Handles(int argc, char** argv) {
    return argc > 1 && std::string(argv[1]) == "tables";
}

int TablesCommand::Run(int argc, char** argv) {
    // Keeps "tables" as args[0], which is why the overload below starts reading at index 1.
    return Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}

int TablesCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string assets = PROJECT_ASSETS_DIR;
    bool check = false;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "check") {
            check = true;
        } else if (args[i] == "--assets" && i + 1 < args.size()) {
            assets = args[++i];
        } else {
            // An unknown word, or --assets as the last word with no folder after it, cancels a
            // "check" already seen: "tables check --assets" prints the usage and returns 2.
            check = false;
            break;
        }
    }
    if (!check) {
        err << "usage: game tables check [--assets DIR]\n";
        return 2;
    }
    std::vector<std::string> problems = game::TableCheck::Run(assets, PanelNames());
    for (const std::string& line : problems) out << line << '\n';
    if (problems.empty()) out << "tables: no problems in " << assets << '\n';
    return problems.empty() ? 0 : 1;
}

std::set<std::string> TablesCommand::PanelNames() {
    std::set<std::string> panels;
    for (const game::PanelEntry& entry : game::PanelCatalogue()) panels.insert(entry.name);
    return panels;
}

std::optional<std::string> TablesCommand::StartFault(const std::string& assetsDir, const std::string& settingsFile) {
    game::TableContent content(assetsDir);
    if (!settingsFile.empty()) content.SetSettingsFile(settingsFile);
    std::set<std::string> panels = PanelNames();
    std::vector<std::string> problems = game::TableCheck::Run(content, &panels);
    if (problems.empty()) return std::nullopt;
    // The problem's file under the assets folder (a line naming a whole path keeps it).
    std::string line = (std::filesystem::path(assetsDir) / problems.front()).string();
    // A single problem stands alone; with three, the line ends in "(3 problems: ...)" and the
    // command that lists them.
    if (problems.size() > 1)
        line += " (" + std::to_string(problems.size()) + " problems: game tables check --assets " + assetsDir +
                " lists them)";
    return line;
}

}  // namespace app
