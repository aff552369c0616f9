#pragma once
// Records a run onto a tape (engine/replay/run_tape.h) as it is played: the
// program opens the file, begins once the engine and the store are ready and
// before the first scene loads, marks each frame's parts, and ends it with
// the run's length and the digest of the store it leaves.
//
// The taps it installs see every input at the event system, every host
// message as it is delivered, every web request's answer, each new GUID and
// the wall clock the game reads; none of them changes what the game does.
// The file is written at the end of each frame, so a run that crashes keeps
// every frame but the last.
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>

#include "engine/replay/run_tape.h"
#include "engine/replay/tape_deck.h"
#include "engine/sys/clock.h"

namespace engine {

class TapeRecorder {
public:
    TapeRecorder() = default;
    TapeRecorder(const TapeRecorder&) = delete;
    TapeRecorder& operator=(const TapeRecorder&) = delete;
    // Removes the taps and closes the file.
    ~TapeRecorder();

    // Creates (or empties) the file, readable and writable by its owner only:
    // it holds whatever the player typed. False with error() set.
    bool Open(const std::string& path);
    // Notes the store and the wall clock into the header (build, seed, info and
    // device come filled in), writes it and installs the taps. wallClock is
    // what the game's clock reads underneath; clockSteps: it moves by the frame
    // time just before each step (a headless run's clock).
    bool Begin(RunTape header, std::shared_ptr<ClockSource> wallClock, bool clockSteps);

    // The frame's parts, in order: its start (with its frame time), the inputs
    // of the frame, the step, the frame's end.
    void BeginFrame(float dt);
    void BeforeStep(float dt);
    void EndFrame();
    // The wall clock underneath was moved (a script's clock): notes it now.
    void ClockMoved();

    // An input the program defines (how the next rewarded video ends).
    void App(const std::string& name, const std::string& value);
    // A value of a random source that cannot be seeded; returns it.
    std::string Draw(const std::string& stream, std::string value);
    // Runs an input source (the autoplay player) with a generator of its own in
    // place of the shared one, so that its choices draw nothing from the game's
    // sequence; each input it gives acts with the game's generator.
    void RunSource(std::mt19937_64& own, const std::function<void()>& source);

    // Writes the end line with the store's digest; false when the file could
    // not be written at some point (error() says why).
    bool End(int64_t frames);
    const std::string& error() const { return error_; }

private:
    class WebSide;
    void Add(TapeEvent e);
    void SampleClock(char kind, int64_t expectedUtc);
    void Write();
    void RemoveTaps();
    static std::string OnGuid(std::string fresh);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string pending_;
    std::string error_;
    bool begun_ = false;
    int64_t frame_ = 0;
    bool inStep_ = false;
    float lastDt_ = -1.f;
    bool clockSteps_ = false;
    std::shared_ptr<ClockSource> wallClock_;
    std::shared_ptr<TapeClock> clock_;
    std::shared_ptr<WebSide> web_;
    std::mt19937_64* sourceGame_ = nullptr;  // the game's generator while a source runs
};

}  // namespace engine
