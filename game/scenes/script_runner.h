#pragma once
// Scripted input for whole runs: one command a line; blank lines and lines
// starting with '#' are skipped.
//
//   wait SECONDS            let that much frame time pass
//   frames N                let N frames pass
//   click NAME              click the centre of the first active object of that
//                           name (or path A/B/C) through the event system, so
//                           whatever lies on top there gets it
//   drag NAME NAME          press on the first, move, release on the second
//                           (found once the drag has begun, so it may be an
//                           object shown only while dragging)
//   tap X Y                 click at a world point
//   type NAME TEXT          focus the input field by a click, then type TEXT
//   key KEY                 a key press ("P", "Escape")
//   host METHOD ARGUMENT    a host callback to the object "SDKManager"
//   ad complete|fail|cancel how the next rewarded video ends
//   clock +SECONDS          move the wall clock on at once (+86400: the next day)
//   clock yyyy-MM-dd HH:mm:ss  set the local wall-clock time; headless runs only
//   screenshot FILE         PNG of the current frame
//   player MEMBER VALUE     sets that member of the player record to a JSON value
//   dump FILE               the player record as JSON
//                           (both into the output folder, when one is set, under
//                           FILE's own name)
//   expect-scene NAME       the active scene must be NAME
//   expect-no-cash          no visible text or picture of the scene shows cash
//   wait-for NAME [SECONDS] until an active object of that name exists (30 s)
//   close-panels [SECONDS]  presses the close button of each open panel, top
//                           first, once it can be pressed, until none is open (30 s)
//   open-panel NAME [SAMPLE] opens that panel of the main scene as its button would,
//                           or as the game opens it in that sample case (PanelSamples)
//   return-home             closes every panel at once, as the game's way home does
//   check-ui [SECONDS]      logs every layout fault of what is shown ("ui check: ..."),
//                           as the run's layout check finds them; with SECONDS, of
//                           every frame for that long (a popup's opening, a passing
//                           tip), each fault once
//   quit                    end the run
//
// The whole script is checked before it runs; a bad line, a missing object
// or a failed expectation stops the run with a message naming the line.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sys/date_time.h"
#include "game/scenes/scripted_ad.h"

namespace game {

// What a `clock` line asks: a local time to set, or seconds to move on by.
struct ClockSetting {
    std::optional<engine::DateTime> local;
    double advanceSeconds = 0;
};
std::optional<ClockSetting> ParseClock(std::string_view text);

struct ScriptCommand {
    int line = 0;
    std::string text;               // the line as written, trimmed
    std::string verb;
    std::vector<std::string> args;  // the last argument of type/host is the rest of the line
};

class ScriptRunner {
public:
    struct Hooks {
        // Writes a PNG of the current frame; false when it could not.
        std::function<bool(const std::string& path)> screenshot;
        // The player record as JSON (default: game::DumpPlayerRecord).
        std::function<std::string()> dump;
        // Told at once how the next rewarded video ends (default: kept in ScriptedAdOutcome).
        std::function<void(AdOutcome)> adOutcome;
        // Moves or sets the wall clock; false when this run's clock cannot be moved.
        std::function<bool(const ClockSetting&)> setClock;
        // The layout faults of what is shown now, one line each.
        std::function<std::vector<std::string>()> checkUi;
    };

    // Reads and checks a script file; false with error() set when it cannot.
    bool Load(const std::string& path);
    // Checks script text; name is used in messages.
    bool LoadText(std::string_view text, std::string name = "script");
    void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }
    // Screenshots and dumps go into this folder under their file's own name
    // (empty: where each line says).
    void SetOutputFolder(std::string folder) { outputFolder_ = std::move(folder); }
    // Where a screenshot or dump line's FILE is written.
    std::string OutputPath(const std::string& file) const;

    // Runs the commands due now. Called once a frame before the world steps,
    // with that frame's time.
    void Update(float dt);

    bool loaded() const { return !name_.empty() && error_.empty(); }
    // Every command ran, or quit did.
    bool finished() const { return state_ == State::Finished; }
    bool failed() const { return state_ == State::Failed; }
    bool quitRequested() const { return quit_; }
    const std::string& error() const { return error_; }
    const std::vector<ScriptCommand>& commands() const { return commands_; }

    // Splits and checks one line; false with a reason for a bad one. Empty
    // and comment lines give a command with an empty verb.
    static bool ParseLine(std::string_view line, ScriptCommand& out, std::string& reason);

private:
    enum class State { Idle, Running, Waiting, Finished, Failed };
    enum class Wait { None, Seconds, Frames, Object, Panels, Checking };

    // Runs one command; false when it failed.
    bool Execute(const ScriptCommand& c);
    bool Fail(const ScriptCommand& c, const std::string& reason);
    bool StillWaiting(float dt);
    static bool CloseTopPanel();
    static std::string OpenPanelName();
    // Logs the layout faults of what is shown now; with once, none logged before.
    void LogUiFaults(bool once);

    std::string name_;
    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
    State state_ = State::Idle;
    Wait wait_ = Wait::None;
    double waitSeconds_ = 0;
    long waitFrames_ = 0;
    std::string waitName_;
    const ScriptCommand* waitCommand_ = nullptr;
    bool quit_ = false;
    std::string error_;
    Hooks hooks_;
    std::string outputFolder_;
    std::set<std::string> uiFaultsLogged_;
};

}  // namespace game
