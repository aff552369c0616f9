#pragma once
// The game program's command line.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct GameOptions {
    bool headless = false;
    bool audit = false;        // the in-process services describe the build as under store review
    bool realTime = false;  // headless: each fixed step waits for its length of real time
    std::string dataDir;       // default: DefaultDataDir(); headless: empty, a fresh temporary folder
    std::string assetsDir;     // default: the build's assets folder
    std::string serverUrl;     // empty: dev services in-process
    std::string settingsFile;  // empty: the shipped settings
    std::string scriptFile;
    std::string shotsDir;  // the script's screenshots and dumps go there (empty: where each line says)
    std::string screenshotFile;  // written at the end of the run
    std::optional<uint64_t> seed;
    std::optional<double> autoplayMinutes;
    std::optional<double> paceMin, paceMax;  // seconds between the autoplay player's actions
    std::optional<double> videoShare;    // share of the optional videos the autoplay player watches
    std::optional<double> videoSeconds;      // how long the desktop host's rewarded videos play
    std::string samplesFile;  // economy figures of the run appended to this file
    std::optional<double> sampleSeconds;  // seconds of game time between two rows of it
    std::string clock;  // headless: the local wall-clock time the run starts at ("yyyy-MM-dd HH:mm:ss")
    std::optional<long> frames;     // bound of the run in frames
    std::optional<double> seconds;  // bound of the run in seconds of frame time
    std::string recordFile;  // the run's input is written there
    std::string replayFile;  // a recorded run is played again
    std::string frameTimesFile;  // each frame's working time written there at the end
    bool help = false;
};

// Parses argv; false with a message for an unknown option or a bad value.
bool ParseOptions(int argc, char** argv, GameOptions& out, std::string& error);
std::string Usage();
// $XDG_DATA_HOME/mergedefence, else ~/.local/share/mergedefence.
std::string DefaultDataDir();

}  // namespace app
