#pragma once
// Plays a run's tape (engine/replay/run_tape.h) again: the program begins it
// once the engine and the store are ready and before the first scene loads,
// takes each frame's time from it and marks the frame's parts, as when it was
// recorded.
//
// While it plays, live input (the window, a script, the autoplay player) is
// dropped; the recorded inputs act at their frames, the recorded host
// messages are delivered in place of the host's own, requests are answered
// from the tape without any transfer, and GUIDs and the wall clock read as
// they did. Where the game asks for something the tape does not hold, the
// run went another way than the recorded one: divergence() says where.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/replay/run_tape.h"
#include "engine/replay/tape_deck.h"

namespace engine {

class TapePlayer {
public:
    explicit TapePlayer(RunTape tape);
    TapePlayer(const TapePlayer&) = delete;
    TapePlayer& operator=(const TapePlayer&) = delete;
    // Removes the taps.
    ~TapePlayer();

    // Acts on an input the program defines; false when it cannot.
    using AppInput = std::function<bool(const std::string& name, const std::string& value)>;
    void OnAppInput(AppInput apply) { app_ = std::move(apply); }

    // Brings the store to the state the run started from (an empty store is
    // filled; one holding another save is refused), sets the device id and the
    // wall clock and installs the taps. False with the reason.
    bool Begin(std::string& error);

    // The frame's parts, as recorded: its start (which applies the frame's
    // inputs and gives its frame time), the step, the frame's end.
    float BeginFrame();
    void BeforeStep();
    void EndFrame();

    // The recorded value of a random source that cannot be seeded.
    std::string Draw(const std::string& stream, std::string fresh);

    // Every recorded frame has been played.
    bool Over() const;
    int64_t frame() const { return frame_; }
    // The frames the tape holds; for a tape without its end (the recorded run
    // stopped early), up to its last event.
    int64_t frames() const;
    bool hasEnd() const { return tape_.endFrames.has_value(); }
    // The first place the run went another way than the recorded one.
    const std::string& divergence() const { return divergence_; }
    // Compares the store with the recorded end; "" when it is the same.
    std::string CheckEnd() const;

    const RunTape& tape() const { return tape_; }

private:
    class WebSide;
    void Diverged(const std::string& what);
    // Applies the cursor's events of this frame and moment; stops at the first
    // of another kind than `kinds` (empty: any).
    void Play(char when, std::initializer_list<const char*> kinds);
    bool Pulled(const TapeEvent& e) const;
    void Answer(const TapeEvent& e);
    static std::string OnGuid(std::string fresh);

    RunTape tape_;
    AppInput app_;
    size_t cursor_ = 0;
    int64_t frame_ = 0;
    bool begun_ = false;
    bool inStep_ = false;
    float dt_ = 1.f / 60.f;
    bool clockSteps_ = false;
    std::optional<std::pair<int64_t, int64_t>> tick_;
    std::shared_ptr<TapeClock> clock_;
    std::shared_ptr<WebSide> web_;
    std::map<std::string, std::deque<const TapeEvent*>> draws_;
    std::map<uint64_t, const TapeEvent*> answers_;  // by request number
    std::string divergence_;
};

}  // namespace engine
