#pragma once
// The economy report, run by the game program before anything else:
//   game report --players N [--minutes M] [--days D] ... --out DIR
// (game report --help lists the options). Exits 0 when every player ran, 1
// when a player failed (the page says which), 2 on a usage error.
#include <ostream>
#include <string>
#include <vector>

namespace app {

class ReportCommand {
public:
    // True when the first argument after the program name is "report".
    static bool Handles(int argc, char** argv);
    static int Run(int argc, char** argv);
    // args: the arguments after "report"; gameBinary: the program each player runs.
    static int Run(const std::vector<std::string>& args, const std::string& gameBinary,
                   std::ostream& out, std::ostream& err);
};

}  // namespace app
