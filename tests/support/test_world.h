#pragma once
// A headless world for tests: a fresh engine, a fake clock, a seeded random
// source, a captured log, a private data directory, and helpers that step
// frames and click or drag objects through the event system as a finger would.
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/world.h"
#include "engine/sys/clock.h"
#include "engine/sys/log.h"

namespace testsupport {

class TestWorld {
public:
    static constexpr float kFrame = 1.f / 60.f;

    TestWorld();
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    void Step(int frames = 1);
    // Steps frames of kFrame for that many game seconds; the fake clock moves along.
    void RunSeconds(float seconds);
    // Steps until pred holds or maxSeconds pass; returns whether it held.
    bool RunUntil(const std::function<bool()>& pred, float maxSeconds);
    // Steps until pred holds like RunUntil, but web transfers are answered in
    // wall time: while transfers run and none has finished, game time stands
    // still and the test waits for them, so a slow answer on a loaded machine
    // only slows the test and never lets a game-side time-out fire first. A
    // frame follows each finished transfer, so the game reads answers in the
    // order they come. Gives up after maxSeconds of game time or maxWallSeconds
    // of wall time. A test of a time-out steps game time with RunUntil instead.
    bool AwaitAnswers(const std::function<bool()>& pred, float maxSeconds,
                      double maxWallSeconds = 20.0);

    // First active object of that name or path; fails the test when missing.
    engine::GameObject* Find(const std::string& path) const;
    // Clicks the centre of the object's rectangle through the event system.
    // Returns false (and records a failure) when the object does not exist.
    bool Click(const std::string& path);
    bool Drag(const std::string& fromPath, const std::string& toPath);

    engine::FakeClock& clock() { return *clock_; }
    // The same clock, for loopback services that keep the game's time.
    std::shared_ptr<engine::FakeClock> sharedClock() const { return clock_; }
    engine::CaptureSink& log() { return *log_; }
    const std::string& dataDir() const { return dataDir_; }

private:
    std::shared_ptr<engine::FakeClock> clock_;
    std::shared_ptr<engine::CaptureSink> log_;
    std::string dataDir_;
};

// A fresh temporary folder, removed with the object.
// The whole content of a file; empty when it cannot be read.
inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace testsupport
