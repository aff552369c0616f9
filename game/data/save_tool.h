#pragma once
// The operator's look into a save, run by the game program before anything else:
//   game prefs list --data-dir DIR       every key of the preference store
//   game prefs get KEY --data-dir DIR    one value exactly as stored
//   game save show --data-dir DIR        the deciphered player and device records
// Optional: --assets DIR (where settings.json with the save key lives).
#include <ostream>
#include <string>
#include <vector>

namespace game {

class SaveTool {
public:
    // True when the first argument after the program name is "prefs" or "save".
    static bool Handles(int argc, char** argv);
    // Runs the command; returns the exit status (0 ok, 1 failure, 2 usage).
    static int Run(int argc, char** argv);
    // The same with the arguments after the program name and explicit streams.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace game
