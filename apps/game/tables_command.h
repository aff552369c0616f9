#pragma once
// The designers' check of the content, run by the game program before anything else:
//   game tables check [--assets DIR]
// prints every problem of both table sets and both string tables, one line
// each ("<file>:<row>: <problem>"), and exits 1 when there is one, 0 when the
// content is sound, 2 on a usage error.
#include <ostream>
#include <string>
#include <vector>

namespace app {

class TablesCommand {
public:
    // True when the first argument after the program name is "tables".
    static bool Handles(int argc, char** argv);
    static int Run(int argc, char** argv);
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace app
