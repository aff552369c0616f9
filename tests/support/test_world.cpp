/*
 * Sets up the engine's process-wide state for one test, drives it frame by frame, and tears it
 * down again. The engine is reached through static calls, so two live TestWorld objects would
 * share and reset the same state. Time moves only through Step, which the other stepping helpers
 * call, while Click and Drag look objects up through Find and pass rectangle centres to the event
 * system.
 */
#include "tests/support/test_world.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/engine.h"
#include "engine/host/host_bridge.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/net/web_request.h"
#include "engine/sys/device.h"
#include "engine/sys/random.h"
#include "engine/ui/event_system.h"

namespace testsupport {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "mdtest-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and it returns
    // null on failure.
    char* made = mkdtemp(tmpl.data());
    path_ = made ? made : tmpl;
}

TempDir::~TempDir() {
    // The error_code overload reports failure without throwing, since an exception leaving a
    // destructor would end the process.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

namespace {
std::string MakeTemp() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "mdworld-XXXXXX").string();
    char* made = mkdtemp(tmpl.data());
    return made ? made : tmpl;
}
}  // namespace

TestWorld::TestWorld()
    : clock_(std::make_shared<engine::FakeClock>()),
      log_(std::make_shared<engine::CaptureSink>()),
      dataDir_(MakeTemp()) {
    engine::World::Reset();
    engine::EventSystem::Reset();
    engine::Input::Reset();
    engine::HostBridge::Reset();
    engine::Engine::Install();
    engine::Clock::SetSource(clock_);
    // A fixed seed makes the random sequence repeat from run to run.
    engine::Random::Seed(12345);
    engine::Log::AddSink(log_);
    engine::Log::SetStderrInfo(false);
    engine::Device::SetDataDirectory(dataDir_);
    engine::Device::ResetQuit();
    engine::PlayerPrefs::Open(dataDir_);
    engine::Resources::SetRoot(PROJECT_ASSETS_DIR);
}

TestWorld::~TestWorld() {
    // The world goes first, while preferences, clock and log sink are still in place; the folder
    // goes after preferences close.
    engine::World::Reset();
    engine::HostBridge::Reset();
    engine::EventSystem::Reset();
    engine::PlayerPrefs::Close();
    engine::Clock::SetSource(nullptr);
    engine::Log::RemoveSink(log_);
    engine::Log::SetStderrInfo(true);
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves first, so code run in this frame already reads the new time.
        clock_->Advance(kFrame);
        engine::World::Step(kFrame);
    }
}

void TestWorld::RunSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

bool TestWorld::RunUntil(const std::function<bool()>& pred, float maxSeconds) {
    int frames = static_cast<int>(maxSeconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) {
        if (pred()) return true;
        Step();
    }
    // Checks the outcome of the last step; with zero frames this is the only check.
    return pred();
}

bool TestWorld::AwaitAnswers(const std::function<bool()>& pred, float maxSeconds,
                             double maxWallSeconds) {
    using SteadyClock = std::chrono::steady_clock;
    const auto deadline = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                                   std::chrono::duration<double>(maxWallSeconds));
    int frames = static_cast<int>(maxSeconds / kFrame + 0.5f);
    for (;;) {
        if (pred()) return true;
        if (SteadyClock::now() >= deadline) return false;
        // Transfers move on between frames too; wait until one of them finishes.
        const int running = engine::WebRequests::ActiveCount();
        if (running > 0) {
            // Waits in short slices so that pred and the deadline are checked again. An unchanged
            // count loops without a frame; a drop from 3 to 2 falls through to one.
            engine::WebRequests::WaitAll(0.02);
            if (engine::WebRequests::ActiveCount() >= running) continue;
        }
        // Only passes that reach this line use up the frame budget.
        if (frames-- <= 0) return false;
        Step();
    }
}

engine::GameObject* TestWorld::Find(const std::string& path) const {
    engine::GameObject* o = engine::GameObject::Find(path);
    // EXPECT_NE records the failure but carries on, so callers must still handle null.
    EXPECT_NE(o, nullptr) << "no active object " << path;
    return o;
}

bool TestWorld::Click(const std::string& path) {
    engine::GameObject* o = Find(path);
    if (!o) return false;
    engine::EventSystem::Click(o->transform().WorldRect().center());
    return true;
}

bool TestWorld::Drag(const std::string& fromPath, const std::string& toPath) {
    engine::GameObject* a = Find(fromPath);
    engine::GameObject* b = Find(toPath);
    if (!a || !b) return false;
    engine::EventSystem::Drag(a->transform().WorldRect().center(), b->transform().WorldRect().center());
    return true;
}

}  // namespace testsupport
