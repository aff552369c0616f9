#pragma once
// The game program: prepares the engine from the command line, installs the
// desktop host, lets the game register its scenes, then runs the frame loop:
// in a window at the display's pace (60 frames a second, real frame time), or
// headless with fixed 1/60 s steps as fast as the machine runs. Scripted
// input and the autoplay player act between frames, as a player would. The
// outside services run in-process on loopback unless --server names them.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "apps/game/options.h"
#include "engine/io/data_folder_lock.h"
#include "engine/render/renderer.h"
#include "game/app_entry.h"
#include "game/scenes/economy_sampler.h"
#include "game/scenes/script_runner.h"

namespace engine {
class FakeClock;
}
namespace hosts {
class DesktopHost;
}
namespace devservices {
class DevServices;
}

namespace app {

class RunRecording;
class UiCheck;

class GameApp {
public:
    explicit GameApp(GameOptions options);
    ~GameApp();
    // Runs the game; the process exit status (0 ok, 1 script failed, 2 bad setup,
    // 3 the data folder is in use by another copy).
    int Run();

    // The parts of Run for a loop driven from outside (the browser's frames):
    // Start checks the content and prepares everything (false: setup failed,
    // with the status in StartStatus), then Frame once per frame until Over,
    // then Finish for the status.
    bool Start();
    int StartStatus() const { return prepareStatus_; }
    void Frame(float dt);
    bool Over() const;
    int Finish();

    static constexpr float kFixedStep = 1.f / 60.f;
    // Exit status of a run that ends with progress the disk did not take.
    static constexpr int kUnstoredExitStatus = 5;

private:
    bool Prepare();
    // A new folder under the temporary directory for a headless run given no data folder.
    bool MakeFreshDataDir();
    bool PrepareEngine();
    bool PrepareHost();
    // Starts the dev services in-process unless a server was given, and points
    // the game's and the host's addresses at them.
    void PrepareServices();
    void OpenDisplay();
    void WriteFrameTimes() const;

    GameOptions options_;
    engine::DataFolderLock folderLock_;  // held for the whole run
    int prepareStatus_ = 2;
    engine::Renderer renderer_;
    bool windowed_ = false;
    std::shared_ptr<engine::FakeClock> clock_;  // headless: wall time moves with the fixed steps
    std::shared_ptr<hosts::DesktopHost> host_;
#if !defined(__EMSCRIPTEN__)
    std::unique_ptr<devservices::DevServices> services_;  // a page is served by them instead
#endif
    std::unique_ptr<game::ScriptRunner> script_;
    std::unique_ptr<game::Autoplayer> autoplayer_;
    std::unique_ptr<game::EconomySampler> sampler_;
    std::unique_ptr<RunRecording> recording_;
    std::unique_ptr<UiCheck> uiCheck_;  // made at a script's first check-ui  // --record or --replay
    std::optional<double> boundSeconds_;
    struct FrameTime {
        float us = 0;
        float stepUs = 0;  // the world's step (and the script or autoplay player before it)
        engine::FrameStats drawn;  // without its shape labels
    };
    std::vector<FrameTime> frameTimes_;  // with --frame-times
    long frames_ = 0;
    double seconds_ = 0;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace app
