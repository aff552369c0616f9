#pragma once
// What the game needs from its assets folder and settings file before it may
// open a save: the folder itself, a settings file with keys of the right
// length, the settings tables of both table sets with every required setting
// readable, and the shipped string tables. A fault is one line naming the file
// and the problem, so that the program can stop with it instead of aborting or
// stalling half-way into a boot that cannot succeed.
#include <filesystem>
#include <optional>
#include <string>

namespace game {

class StartupCheck {
public:
    // Exit status of a program that stops on a fault of this check.
    static constexpr int kExitStatus = 4;

    // Nothing when everything is usable; otherwise the first fault, as
    // "<file>: <problem>". settingsFile empty means <assetsDir>/settings.json.
    static std::optional<std::string> Run(const std::string& assetsDir,
                                          const std::string& settingsFile);

    // The pieces of Run: the settings file, and the text of a settings table
    // (named file in the fault).
    static std::optional<std::string> CheckSettingsFile(const std::filesystem::path& file);
    static std::optional<std::string> CheckConfigTable(const std::string& file, const std::string& text);
};

}  // namespace game
