#include "apps/game/game_app.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "apps/game/ad_overlay.h"
#include "apps/game/run_recording.h"
#include "apps/game/tables_command.h"
#include "apps/game/ui_check.h"
#if !defined(__EMSCRIPTEN__)
#include "devservices/dev_services.h"
#endif
#include "engine/audio/audio.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/host/host_bridge.h"
#include "engine/io/data_folder_lock.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/net/web_request.h"
#include "engine/render/sdl_audio.h"
#include "engine/sys/clock.h"
#include "engine/sys/device.h"
#include "engine/sys/log.h"
#include "engine/sys/random.h"
#include "engine/ui/event_system.h"
#include "game/foundation/game_settings.h"
#include "game/foundation/startup_check.h"
#include "game/scenes/scripted_ad.h"
#include "hosts/desktop/desktop_host.h"

namespace app {
namespace {

// The handler does nothing but set this flag, which is among the few things a signal handler may
// do. Over() reads it between frames, so an interrupted run still reaches Finish with its summary,
// samples and recording.
volatile std::sig_atomic_t gInterrupted = 0;
void OnSignal(int) { gInterrupted = 1; }

// Returns nothing when the file cannot be opened; an empty file gives an empty string, which
// callers can tell apart. Binary mode keeps the bytes as they are.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

hosts::VideoOutcome ToHost(game::AdOutcome o) {
    switch (o) {
        case game::AdOutcome::Fail: return hosts::VideoOutcome::Fail;
        case game::AdOutcome::Cancel: return hosts::VideoOutcome::Cancel;
        default: return hosts::VideoOutcome::Complete;
    }
}

}  // namespace

// An autoplay time is also a bound on the run: --autoplay 10 gives 600 seconds. An explicit
// --seconds wins over it, so --autoplay 10 --seconds 30 stops after 30.
GameApp::GameApp(GameOptions options) : options_(std::move(options)) {
    if (options_.assetsDir.empty()) options_.assetsDir = PROJECT_ASSETS_DIR;
    if (options_.seconds) boundSeconds_ = options_.seconds;
    else if (options_.autoplayMinutes) boundSeconds_ = *options_.autoplayMinutes * 60.0;
}

GameApp::~GameApp() {
    // The silent backend again; the sound device closes with the last reference.
    if (windowed_) engine::Audio::SetBackend(nullptr);
    engine::World::Reset();
#if !defined(__EMSCRIPTEN__)
    if (services_) services_->Stop();
#endif
    engine::HostBridge::Reset();
    engine::PlayerPrefs::Close();
    engine::Clock::SetSource(nullptr);
}

bool GameApp::Start() {
    // Damaged content stops the program before a save is opened, with one line
    // that names the file and the problem.
    std::optional<std::string> fault = game::StartupCheck::Run(options_.assetsDir, options_.settingsFile);
    // Tables and string tables the game would play wrongly on stop it the same way.
    if (!fault) fault = TablesCommand::StartFault(options_.assetsDir, options_.settingsFile);
    if (fault) {
        std::fprintf(stderr, "game: error: %s\n", fault->c_str());
        prepareStatus_ = game::StartupCheck::kExitStatus;
        return false;
    }
    if (!Prepare()) return false;
    started_ = std::chrono::steady_clock::now();
    return true;
}

int GameApp::Run() {
    if (!Start()) return prepareStatus_;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    auto last = started_;
    const int fps = engine::Time::targetFrameRate > 0 ? engine::Time::targetFrameRate : 60;
    const auto framePace = std::chrono::duration<double>(1.0 / fps);
    while (!Over()) {
        if (!windowed_) {
            // Time-outs of web requests count frame time; while a transfer is in flight a
            // step takes at least its length of real time, so that a fast machine does not
            // time out an answer. The spare time waits on the transfers themselves and ends
            // as soon as none is left running.
            auto frameStart = std::chrono::steady_clock::now();
            bool waiting = engine::WebRequests::ActiveCount() > 0;
            Frame(kFixedStep);
            auto frameEnd =
                frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(framePace);
            if (options_.realTime) {
                // Steps at the pace of the wall clock: a late step is not made up for.
                std::this_thread::sleep_until(frameEnd);
                continue;
            }
            if (!waiting && engine::WebRequests::ActiveCount() == 0) continue;
            while (engine::WebRequests::ActiveCount() > 0) {
                double left =
                    std::chrono::duration<double>(frameEnd - std::chrono::steady_clock::now()).count();
                if (left <= 0) break;
                engine::WebRequests::WaitForActivity(left);
            }
            continue;
        }
        auto now = std::chrono::steady_clock::now();
        float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.f, 0.1f);
        last = now;
        Frame(dt);
        // Vsync usually paces the loop; this holds it at the frame rate where there is none.
        auto next = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(framePace);
        if (std::chrono::steady_clock::now() < next) std::this_thread::sleep_until(next);
    }
    return Finish();
}

bool GameApp::Prepare() {
    if (options_.dataDir.empty() && !MakeFreshDataDir()) return false;
    std::string tapeError;
    if (!RunRecording::FromOptions(options_, recording_, tapeError)) {
        engine::Log::Error("game: " + tapeError);
        return false;
    }
    if (recording_ && recording_->replaying()) {
        if (!options_.scriptFile.empty() || options_.autoplayMinutes)
            engine::Log::Info(
                "game: a replay plays the recorded input; --script and --autoplay are ignored");
        options_.scriptFile.clear();
        options_.autoplayMinutes.reset();
        boundSeconds_ = options_.seconds;
    }
    if (!PrepareEngine() || !PrepareHost()) return false;
    // The display first: a headless run's clock is the one the services keep too.
    OpenDisplay();
    PrepareServices();
    game::LaunchOptions launch;
    launch.dataDir = options_.dataDir;
    launch.assetsDir = options_.assetsDir;
    launch.serverUrl = options_.serverUrl;
    launch.settingsFile = options_.settingsFile;
    launch.seed = options_.seed;
    launch.headless = !windowed_;
    game::SetLaunchOptions(std::move(launch));

    renderer_.SetSpriteResolver(game::LookUpSprite);
    InstallAdOverlay(host_);
    game::RegisterScenes();
    if (recording_ && !recording_->Begin(clock_, !windowed_, *host_, tapeError)) {
        engine::Log::Error("game: " + tapeError);
        return false;
    }
    engine::World::LoadSceneNow(game::FirstScene());

    if (!options_.scriptFile.empty()) {
        script_ = std::make_unique<game::ScriptRunner>();
        if (!script_->Load(options_.scriptFile)) {
            engine::Log::Error(script_->error());
            return false;
        }
        game::ScriptRunner::Hooks hooks;
        hooks.screenshot = [this](const std::string& path) { return renderer_.Screenshot(path); };
        hooks.adOutcome = [this](game::AdOutcome o) {
            if (recording_) recording_->NoteAdOutcome(o);
            host_->SetNextVideoOutcome(ToHost(o));
        };
        hooks.setClock = [this](const game::ClockSetting& setting) {
            if (!clock_) return false;
            if (setting.local) clock_->SetLocal(*setting.local);
            else clock_->Advance(setting.advanceSeconds);
            if (recording_) recording_->ClockMoved();
            return true;
        };
        hooks.checkUi = [this] {
            if (!uiCheck_) uiCheck_ = std::make_unique<UiCheck>();
            return uiCheck_->CheckScreen();
        };
        script_->SetHooks(std::move(hooks));
        if (!options_.shotsDir.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(options_.shotsDir, ec);
            script_->SetOutputFolder(options_.shotsDir);
        }
    }
    if (!options_.samplesFile.empty()) {
        sampler_ = std::make_unique<game::EconomySampler>(options_.sampleSeconds.value_or(5.0));
        std::string error;
        if (!sampler_->Open(options_.samplesFile, error)) {
            engine::Log::Error("game: " + error);
            return false;
        }
    }
    if (options_.autoplayMinutes) {
        game::AutoplayPace pace;
        if (options_.paceMin) pace = {static_cast<float>(*options_.paceMin), static_cast<float>(*options_.paceMax)};
        if (options_.videoShare) pace.videoShare = static_cast<float>(*options_.videoShare);
        auto make = [&] { return game::MakeAutoplayer(*options_.autoplayMinutes, pace); };
        autoplayer_ = recording_ ? recording_->MakeSource(make) : make();
        if (!autoplayer_)
            engine::Log::InfoFormat("game: no autoplay player yet; the game runs on its own for {0} min",
                                    *options_.autoplayMinutes);
    }
    return true;
}

bool GameApp::MakeFreshDataDir() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "mergedefence-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        engine::Log::ErrorFormat("game: cannot make a fresh data folder in {0}", base.string());
        return false;
    }
    options_.dataDir = pattern;
    std::printf("game: playing on a fresh data folder %s (--data-dir DIR plays on a save)\n", pattern.c_str());
    return true;
}

bool GameApp::PrepareEngine() {
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    // The result of create_directories is not consulted: a folder that already exists is fine, and
    // this test decides for every case whether there is one to use.
    if (!std::filesystem::is_directory(options_.dataDir, ec)) {
        engine::Log::ErrorFormat("game: cannot use the data directory {0}", options_.dataDir);
        return false;
    }
    // One game per data folder: a second copy would write over this one's progress.
    auto locked = folderLock_.Acquire(options_.dataDir);
    if (locked == engine::DataFolderLock::Result::InUse) {
        engine::Log::Error("game: " + engine::DataFolderLock::InUseMessage(options_.dataDir, folderLock_.holder()));
        prepareStatus_ = engine::DataFolderLock::kInUseExitStatus;
        return false;
    }
    // A file system without working locks does not stop the game; the run goes on unlocked and
    // says so in the log.
    if (locked == engine::DataFolderLock::Result::Unavailable)
        engine::Log::InfoFormat("game: the data folder {0} cannot be locked ({1})", options_.dataDir,
                                folderLock_.error());
    if (!std::filesystem::is_directory(options_.assetsDir, ec))
        engine::Log::ErrorFormat("game: no assets folder at {0}", options_.assetsDir);

    // Clears what an earlier run in the same process may have left in the globals. Data directory,
    // prefs and resource root are set before the host and scenes, which read through them.
    engine::World::Reset();
    engine::EventSystem::Reset();
    engine::Input::Reset();
    engine::HostBridge::Reset();
    engine::Device::ResetQuit();
    engine::Engine::Install();
    engine::Device::SetDataDirectory(options_.dataDir);
    engine::PlayerPrefs::Open(options_.dataDir);
    engine::Resources::SetRoot(options_.assetsDir);
    if (options_.seed) engine::Random::Seed(*options_.seed);
    else engine::Random::SeedFromEntropy();
    return true;
}

// One settings text feeds both game and host. A file named on the command line must be readable,
// or preparation fails; without one the shipped text is used, and if that is absent the host gets
// "{}".
bool GameApp::PrepareHost() {
    std::optional<std::string> settings;
    if (!options_.settingsFile.empty()) {
        settings = ReadFile(options_.settingsFile);
        if (!settings) {
            engine::Log::ErrorFormat("game: cannot read the settings file {0}", options_.settingsFile);
            return false;
        }
        if (!game::GameSettings::LoadFromText(*settings)) return false;
    } else {
        settings = engine::Resources::LoadText("settings");
    }
    auto hostSettings = hosts::DesktopHostSettings::FromSettingsText(settings ? *settings : std::string("{}"));
    // The host's simulated ad revenue draws from its own generator; a seeded run repeats it too.
    if (options_.videoSeconds) hostSettings.videoSeconds = *options_.videoSeconds;
    // Keeps the low 31 bits, so the int is never negative: seed 4294967297 (2^32 + 1) becomes 1.
    if (options_.seed) hostSettings.revenue.seed = static_cast<int>(*options_.seed & 0x7fffffff);
    host_ = std::make_shared<hosts::DesktopHost>(std::move(hostSettings));
    engine::HostBridge::SetHost(host_);
    return true;
}

void GameApp::PrepareServices() {
    devservices::DevServicesUrls urls;
    if (recording_ && recording_->replaying()) {
        // A replay answers every request from its tape: the recorded addresses, no services.
        urls = recording_->RecordedUrls();
    } else if (options_.serverUrl.empty()) {
#if defined(__EMSCRIPTEN__)
        // A page cannot serve; it is always given the address of the services that served it.
        engine::Log::Error("game: no server address; the game's requests fail as they would offline");
        return;
#else
        devservices::DevServicesOptions opts;
        opts.dataDir = options_.dataDir + "/devservices";
        opts.gameSettingsFile =
            options_.settingsFile.empty() ? options_.assetsDir + "/settings.json" : options_.settingsFile;
        opts.UseContent(options_.assetsDir);
        if (options_.audit) opts.settings.Version.Audit = 1;
        // In-process services share the game's time (fixed steps when headless),
        // so that video intervals and request times agree with the game's.
        opts.clock = clock_;
        // No video report comes sooner than this game's host plays a video.
        opts.videoSeconds = host_->settings().videoSeconds;
        // They live and die with this process: their log outlives a kill without a sync per answer.
        opts.syncEachCommit = false;
        services_ = std::make_unique<devservices::DevServices>();
        std::string error;
        auto started = services_->Start(opts, &error);
        if (!started) {
            // The game still runs; its requests fail as they would offline.
            engine::Log::ErrorFormat("game: the dev services did not start: {0}", error);
            services_.reset();
            return;
        }
        urls = *started;
        engine::Log::InfoFormat("game: dev services on {0}", urls.gameServer);
#endif
    } else {
        // A standalone dev services process serves every party under one root.
        std::string root = options_.serverUrl;
        while (!root.empty() && root.back() == '/') root.pop_back();
        urls.gameServer = urls.realName = root + "/";
        urls.ipService = root;
        urls.version = root + "/version";
    }
    if (recording_) recording_->NoteUrls(urls);
    game::GameSettings settings = game::GameSettings::Current();
    settings.GameServerUrl = urls.gameServer;
    settings.RealNameUrl = urls.realName;
    settings.IpServiceUrl = urls.ipService;
    game::GameSettings::Set(std::move(settings));
    host_->settings().versionUrl = urls.version;
}

// Tries for a window and falls back to headless when there is no display or it fails to open.
// windowed_ is settled here and the rest of the run goes by it, not by options_.headless.
void GameApp::OpenDisplay() {
    if (!options_.headless) {
        if (!engine::Renderer::DisplayAvailable()) {
            engine::Log::Info("game: no display; running headless");
        } else if (renderer_.OpenWindow("英雄合成 · 守卫防线")) {
            windowed_ = true;
            // A player at the window hears the game; without a sound device it stays silent.
            auto audio = std::make_shared<engine::SdlAudioBackend>();
            if (audio->Open()) engine::Audio::SetBackend(std::move(audio));
        } else {
            engine::Log::Info("game: the window did not open; running headless");
        }
        if (!windowed_ && !options_.frames && !boundSeconds_ && options_.scriptFile.empty())
            engine::Log::Info("game: nothing ends this run; it goes on until interrupted (Ctrl+C)");
    }
    if (!windowed_) {
        // Wall time moves with the fixed steps, so timers on the clock agree with frame time.
        engine::SystemClock system;
        engine::DateTime utc = system.UtcNow();
        engine::TimeSpan offset = system.LocalOffset(utc);
        // The fake clock starts at the real local time and keeps the real offset: 04:00 UTC with
        // an offset of 8 hours starts it at 12:00.
        clock_ = std::make_shared<engine::FakeClock>(utc + offset, offset);
        if (auto start = engine::DateTime::Parse(options_.clock); start && !options_.clock.empty())
            clock_->SetLocal(*start);
        engine::Clock::SetSource(clock_);
    }
}

void GameApp::Frame(float dt) {
    auto began = std::chrono::steady_clock::now();
    if (recording_) dt = recording_->BeginFrame(dt);
    if (windowed_) renderer_.PumpEvents();
    auto pumped = std::chrono::steady_clock::now();
    if (script_) script_->Update(dt);
    if (autoplayer_) autoplayer_->Update();
    if (clock_) clock_->Advance(dt);
    if (recording_) recording_->BeforeStep(dt);
    engine::World::Step(dt);
    if (recording_) recording_->EndFrame();
    auto stepped = std::chrono::steady_clock::now();
    if (windowed_) renderer_.Draw();
    if (!options_.frameTimesFile.empty()) {
        FrameTime f;
        f.us = std::chrono::duration<float, std::micro>(std::chrono::steady_clock::now() - began).count();
        f.stepUs = std::chrono::duration<float, std::micro>(stepped - pumped).count();
        if (windowed_) {
            f.drawn = renderer_.LastFrame();
            f.drawn.shapeLabels.clear();
        }
        frameTimes_.push_back(std::move(f));
    }
    ++frames_;
    seconds_ += dt;
    if (sampler_) sampler_->Update(seconds_);
}

void GameApp::WriteFrameTimes() const {
    // Per line: the frame's time, then its step, recording, playing and
    // present times (microseconds), tiles drawn again, textures made in it,
    // and "whole" when every tile was drawn.
    std::ofstream out(options_.frameTimesFile);
    for (const FrameTime& f : frameTimes_)
        out << f.us << ' ' << f.stepUs << ' ' << f.drawn.recordUs << ' ' << f.drawn.playUs << ' '
            << f.drawn.presentUs << ' ' << f.drawn.tilesDrawn << ' ' << f.drawn.made
            << (f.drawn.drawnWhole ? " whole\n" : "\n");
    if (!out) engine::Log::Error("game: cannot write the frame times to " + options_.frameTimesFile);
}

bool GameApp::Over() const {
    if (gInterrupted || engine::Device::QuitRequested()) return true;
    if (recording_ && recording_->Over()) return true;
    if (script_ && (script_->failed() || script_->quitRequested())) return true;
    // Tests whether the option was given, not its value: --frames 0 ends the run before its first
    // frame.
    if (options_.frames && frames_ >= *options_.frames) return true;
    // The small tolerance absorbs rounding in the summed steps, which could otherwise cost an
    // extra frame. --seconds 1 headless ends after 60 steps.
    if (boundSeconds_ && seconds_ + 1e-6 >= *boundSeconds_) return true;
    // A headless run with nothing else to end it ends with its script.
    bool bounded = options_.frames || boundSeconds_;
    return !windowed_ && !bounded && script_ && script_->finished();
}

int GameApp::Finish() {
    int status = engine::Device::QuitRequested() ? engine::Device::ExitCode() : 0;
    if (script_ && script_->failed()) {
        engine::Log::Error(script_->error());
        status = 1;
    }
    double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    std::printf("game: %ld frames, %.1f s of game time in %.2f s, scene \"%s\"%s\n", frames_, seconds_, real,
                engine::World::ActiveScene().c_str(), gInterrupted ? " (interrupted)" : "");
    if (autoplayer_) std::printf("autoplay: %s\n", autoplayer_->Summary().c_str());
    if (sampler_) sampler_->Finish(seconds_);
    if (!options_.frameTimesFile.empty()) WriteFrameTimes();
    if (recording_) {
        bool bounded = (options_.frames && frames_ >= *options_.frames) ||
                       (boundSeconds_ && seconds_ + 1e-6 >= *boundSeconds_);
        status = recording_->Finish(status, frames_, gInterrupted || bounded);
    }
    if (!options_.screenshotFile.empty()) {
        if (renderer_.Screenshot(options_.screenshotFile))
            std::printf("screenshot: %s\n", options_.screenshotFile.c_str());
        else if (status == 0)
            status = 1;
    }
    // Progress the disk did not take is lost with the process: the last line
    // says so, and the exit status.
    if (!engine::PlayerPrefs::Flush()) {
        engine::PrefsStatus store = engine::PlayerPrefs::Status();
        if (store.pending > 0) {
            // Closed first, so that its own report comes before this line.
            engine::PlayerPrefs::Close();
            std::printf("game: progress not stored: %zu changes are lost (%s)\n", store.pending,
                        store.error.c_str());
            if (status == 0) status = kUnstoredExitStatus;
        }
    }
    std::fflush(stdout);
    return status;
}

}  // namespace app
