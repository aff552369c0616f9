#pragma once
// The operator's look into a save, run by the game program before anything else:
//   game prefs list --data-dir DIR       every key of the preference store
//   game prefs get KEY --data-dir DIR    one value exactly as stored
//   game save show --data-dir DIR        the deciphered player and device records
//   game save show --file FILE --data-dir DIR
//                                        the same of another store file, such as
//                                        a damaged one moved aside (read only)
//   game save restore KEY --data-dir DIR a backup key ("Player_tovk_backup...")
//                                        back under its record's key
//   game save restore --from FILE --data-dir DIR
//                                        every value of another store file (a
//                                        damaged one moved aside) into the store
// Optional: --assets DIR (where settings.json with the save key lives).
// A restore keeps the text it replaces under a new backup key, and refuses to
// run while a game holds the folder (exit status 3).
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
