#pragma once
// `game --record FILE` and `game --replay FILE`: the game program's side of a
// run's tape (engine/replay/). A recording notes what the program was started
// with (build, seed, content, service addresses, video length) and every
// input; a replay refuses a tape of another build, seed or content, plays it
// with no network and no live input, and says whether the run ended in the
// recorded store.
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "apps/game/options.h"
#include "devservices/dev_services.h"
#include "engine/replay/tape_player.h"
#include "engine/replay/tape_recorder.h"
#include "game/app_entry.h"
#include "game/scenes/scripted_ad.h"

namespace engine {
class ClockSource;
}
namespace hosts {
class DesktopHost;
}

namespace app {

class RunRecording {
public:
    // The exit status of a replay that went another way than the recording.
    static constexpr int kDivergedStatus = 1;

    // Nothing without --record or --replay. A replay's tape is read and
    // checked here and fills in the options it fixes (seed, video length); a
    // recording without --seed gets one. False with a message for a tape that
    // cannot be played or a file that cannot be written (exit status 2).
    static bool FromOptions(GameOptions& options, std::unique_ptr<RunRecording>& out,
                            std::string& error);

    RunRecording() = default;
    RunRecording(const RunRecording&) = delete;
    RunRecording& operator=(const RunRecording&) = delete;
    // Gives the weighted draws their own seed source again.
    ~RunRecording();

    bool replaying() const { return player_ != nullptr; }
    // The addresses the recorded run's services had (a replay asks nothing of them).
    devservices::DevServicesUrls RecordedUrls() const;
    void NoteUrls(const devservices::DevServicesUrls& urls) { urls_ = urls; }

    // Before the first scene loads: writes the header and installs the taps
    // (recording), or checks the store and installs the player (replay).
    bool Begin(std::shared_ptr<engine::ClockSource> clock, bool clockSteps,
               hosts::DesktopHost& host, std::string& error);

    // Makes the autoplay player as an input source of a recording: it draws
    // from a generator of its own, from its making on.
    std::unique_ptr<game::Autoplayer> MakeSource(
        const std::function<std::unique_ptr<game::Autoplayer>()>& make);
    // A script's ad line: how the next rewarded video ends.
    void NoteAdOutcome(game::AdOutcome outcome);
    void ClockMoved();

    // The frame's parts; a replay gives the recorded frame time.
    float BeginFrame(float dt);
    void BeforeStep(float dt);
    void EndFrame();
    // A replay has played every frame, or went another way.
    bool Over() const;
    // Ends the tape and prints what a replay found; the exit status. cutShort:
    // the run was interrupted or bounded (--frames, --seconds).
    int Finish(int status, long frames, bool cutShort);

private:
    GameOptions options_;
    std::unique_ptr<engine::TapeRecorder> recorder_;
    std::unique_ptr<engine::TapePlayer> player_;
    engine::RunTape header_;
    devservices::DevServicesUrls urls_;
    hosts::DesktopHost* host_ = nullptr;
};

}  // namespace app
