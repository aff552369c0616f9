#pragma once
// The designers' check of the content, run by the game program before anything else:
//   game tables check [--assets DIR]
// prints every problem of both table sets and both string tables, one line
// each ("<file>:<row>: <problem>"), and exits 1 when there is one, 0 when the
// content is sound, 2 on a usage error.
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace app {

class TablesCommand {
public:
    // True when the first argument after the program name is "tables".
    static bool Handles(int argc, char** argv);
    static int Run(int argc, char** argv);
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    // The names of the game's panels, which task rows may open.
    static std::set<std::string> PanelNames();
    // The game's own start on the check: nothing when the content under
    // assetsDir (with its settings file, empty for the folder's own) is sound, else one line naming the first problem's file and row
    // and how many there are.
    static std::optional<std::string> StartFault(const std::string& assetsDir, const std::string& settingsFile);
};

}  // namespace app
