#pragma once
// The designers' contact sheet, run by the game program before anything else:
//   game sprites --sheet FILE [--assets DIR]
// draws every sprite of every catalogue (Atlas/UI, Atlas/Role, Atlas/Audit)
// with its name on one PNG, as the game draws it: its SVG picture, or its
// shape and label, marked "shape", when it has no picture. The sprites drawn
// as shapes are also listed on the standard output.
#include <ostream>
#include <string>
#include <vector>

namespace app {

class SpriteSheet {
public:
    // True when the first argument after the program name is "sprites".
    static bool Handles(int argc, char** argv);
    // Runs the command; the exit status (0 ok, 1 failure, 2 usage).
    static int Run(int argc, char** argv);
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace app
