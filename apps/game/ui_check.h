#pragma once
// The layout check of what is on the screen, and the designers' command that
// runs it over the whole game:
//   game ui check [--assets DIR]
// plays a new player's entry in both modes (normal and store review), then
// looks at the hub and at every panel of the catalogue opened in turn, at the
// game's reference resolution, and prints one line per fault with the object
// path: a text that overflows its box, a text cut by the screen's edge or a
// mask, two texts that overlap, a text partly over a button it does not
// belong to, a sprite drawn as its shape for want of a picture, a button
// without its pressed look (a tap at its centre reaches something else) or
// whose disabled look does not match whether it can be used. It exits 1
// when there is one, 0 when there is none, 2 on a usage error.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace app {

// Measures texts as the renderer lays them out (its font, wrapped at the box width).
class UiCheck {
public:
    UiCheck();
    ~UiCheck();
    UiCheck(const UiCheck&) = delete;
    UiCheck& operator=(const UiCheck&) = delete;

    // Every fault of what is shown now: the panel on top when one is open,
    // otherwise the whole scene. One line each, "PATH: PROBLEM".
    std::vector<std::string> CheckScreen();

private:
    struct Font;
    std::unique_ptr<Font> font_;
};

class UiCommand {
public:
    // True when the first argument after the program name is "ui".
    static bool Handles(int argc, char** argv);
    static int Run(int argc, char** argv);

    // The script that shows every screen of one mode, one check-ui line each.
    static std::string CheckScript(bool audit);
};

}  // namespace app
