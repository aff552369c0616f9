#pragma once
// The seam between the game program (apps/game) and the game itself. The
// program parses its command line, prepares the engine, hands the options
// over, asks the game to register its scenes and loads the first one; it runs
// the frame loop, the script runner and the autoplay player, and draws with
// sprite looks the game supplies. The scene and player issues fill these in.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/sprite_look.h"

namespace game {

// What the program was started with.
struct LaunchOptions {
    std::string dataDir;       // the player's files (preference store, saves)
    std::string assetsDir;     // shipped content
    std::string serverUrl;     // empty: the dev services start in-process on loopback
    std::string settingsFile;  // empty: the shipped settings
    bool headless = false;     // no window: fixed 1/60 s steps as fast as the machine runs
    std::optional<uint64_t> seed;  // set: every random draw of the run repeats
};

// Set by the program before RegisterScenes; read by the game.
void SetLaunchOptions(LaunchOptions options);
const LaunchOptions& Launch();

// Registers every scene builder with engine::World.
void RegisterScenes();
// The scene the program loads first.
const char* FirstScene();

// The player record as JSON, for a script's `dump` ("{}" while there is none).
std::string DumpPlayerRecord();
// Sets one member of the player record to a JSON value, for a script's
// `player` (a late-game record to look at); false with a reason when there is
// no record, no such member or the value does not fit it.
bool SetPlayerMember(const std::string& member, const std::string& value, std::string& reason);

// How a sprite of the atlas catalogues looks; nothing for an unknown name.
std::optional<engine::SpriteLook> LookUpSprite(const std::string& name);

// A player the program runs for a number of minutes of game time.
class Autoplayer {
public:
    virtual ~Autoplayer() = default;
    // Once a frame, before the world steps: looks at the scene and acts
    // through the event system, as a finger would.
    virtual void Update() = 0;
    // The closing line of the run (game level, player level, highest hero
    // level, money, ingots, videos watched, merges, kills).
    virtual std::string Summary() const = 0;
};

// How fast the autoplay player acts: a pause drawn between min and max seconds
// of game time after each action. The default is a quick demo; a person acts
// every second or two.
struct AutoplayPace {
    float min = 0.3f;
    float max = 0.5f;
    // The share of optional videos (a popup's video claim, free energy or gold)
    // the player watches; each popup is decided once, by the seeded random source.
    // At 1 every one is watched and no draw is made.
    float videoShare = 1.0f;
};

// The autoplay player, or nullptr while the game has none.
std::unique_ptr<Autoplayer> MakeAutoplayer(double minutes, AutoplayPace pace = {});

}  // namespace game
