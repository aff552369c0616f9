/*
 * Plays a recorded run back by giving the game what the tape holds in place of live input, host
 * messages, web answers and random draws. Begin readies the store, the clock and the taps; then
 * each frame goes BeginFrame, BeforeStep, the step itself, EndFrame. One cursor, shared by Play
 * and the host tap, walks the events in order. Draws and answers given at a send are looked up in
 * their own indexes when the game asks, and the cursor only passes over them. The first departure
 * from the recording is kept.
 */
#include "engine/replay/tape_player.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/host/host_bridge.h"
#include "engine/net/web_request.h"
#include "engine/sys/device.h"
#include "engine/ui/event_system.h"

namespace engine {
namespace {
// The player that gives the game's GUIDs.
std::atomic<TapePlayer*> gActive{nullptr};

std::string Where(int64_t frame) {
    return "frame " + std::to_string(frame);
}

bool IsDeviceId(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}
}  // namespace

// Takes every request without a transfer and answers it from the tape at the
// moment the recorded answer came.
class TapePlayer::WebSide : public WebTap {
public:
    explicit WebSide(TapePlayer& owner) : owner_(owner) {}
    bool Sent(const std::shared_ptr<WebRequest>& request) override {
        // Numbers start at 0 and count each request, answered or not, since the tape's net events
        // refer to requests by this number.
        uint64_t number = next_++;
        auto it = owner_.answers_.find(number);
        if (it != owner_.answers_.end()) {
            const TapeEvent& e = *it->second;
            if (e.args[1] != request->method() || e.args[2] != request->url() ||
                e.args[3] != tape::RequestHash(*request)) {
                // The request is still held after this, so an answer recorded for a later moment
                // reaches it all the same.
                owner_.Diverged("request " + std::to_string(number) + " is " + request->method() +
                                " " + request->url() + " with other content than the recorded " +
                                e.args[1] + " " + e.args[2]);
            } else if (e.when == 'n') {
                request->Answer(Outcome(e));
                return true;
            }
        }
        // A request the recorded run never saw answered stays unanswered.
        held_[number] = request;
        return true;
    }
    void Finished(const WebRequest&, bool) override {}
    void Pump() override {
        // Only net events are taken: if a host message is next on the tape, Play stops, and the
        // answers behind it wait until the host tap has taken it. This keeps the recorded order.
        if (owner_.inStep_) owner_.Play('s', {"net"});
    }
    void Answer(const TapeEvent& e) {
        uint64_t number = std::strtoull(e.args[0].c_str(), nullptr, 10);
        auto it = held_.find(number);
        if (it == held_.end() || it->second->isDone()) {
            owner_.Diverged("the answer to request " + std::to_string(number) + " (" + e.args[2] +
                            ") came, but the game did not ask it");
            return;
        }
        it->second->Answer(Outcome(e));
        held_.erase(it);
    }

private:
    // These conversions report no errors, so the fields must have passed Parse. The error text,
    // args[7], goes in before the timeout flag, args[6].
    static WebOutcome Outcome(const TapeEvent& e) {
        return {std::atoi(e.args[4].c_str()), std::atol(e.args[5].c_str()), e.args[7],
                e.args[6] == "1", e.args[8]};
    }
    TapePlayer& owner_;
    std::map<uint64_t, std::shared_ptr<WebRequest>> held_;
    uint64_t next_ = 0;
};

TapePlayer::TapePlayer(RunTape tape) : tape_(std::move(tape)) {
    clockSteps_ = tape_.info.count("clock-steps") > 0;
    // Both indexes hold pointers into tape_.events, so that vector must not change from here on.
    // Each draw queue keeps the tape's order.
    for (const TapeEvent& e : tape_.events) {
        if (e.kind == "draw") draws_[e.args[0]].push_back(&e);
        if (e.kind == "net") answers_[std::strtoull(e.args[0].c_str(), nullptr, 10)] = &e;
    }
}

TapePlayer::~TapePlayer() {
    if (!begun_) return;
    tape::RemoveTaps();
    gActive.store(nullptr);
}

bool TapePlayer::Begin(std::string& error) {
    std::vector<StoreValue> now = tape::SnapshotStore();
    // A refusal comes before anything is changed. Otherwise the store is filled from the tape or
    // already equals it in order, type and text.
    if (now.empty()) {
        tape::FillStore(tape_.store);
    } else if (now != tape_.store) {
        error =
            "the data folder holds another save than the one the recorded run started from "
            "(replay into an empty data folder)";
        return false;
    }
    Device::SetUniqueIdentifier(tape_.device);
    if (IsDeviceId(tape_.device)) {
        std::filesystem::path file = std::filesystem::path(Device::DataDirectory()) / "device_id";
        std::error_code ec;
        if (!std::filesystem::exists(file, ec))
            std::ofstream(file, std::ios::trunc) << tape_.device << "\n";
    }
    clock_ = TapeClock::Install(tape_.clockUtc, tape_.clockOffset);
    web_ = std::make_shared<WebSide>(*this);
    // Set before the taps go in, since OnGuid finds the player through it.
    gActive.store(this);
    tape::Taps taps;
    // Live input is dropped: the recorded inputs act through Apply.
    taps.input = [](const InputEvent&) {};
    taps.host = [this](std::deque<HostMessage>& batch) {
        batch.clear();
        if (!inStep_) return;
        while (cursor_ < tape_.events.size()) {
            const TapeEvent& e = tape_.events[cursor_];
            // Takes the host messages that follow one another at the cursor and stops at another
            // frame's event or at a net answer, which Pump takes.
            if (e.frame != frame_ || e.when != 's' || (e.kind != "host" && !Pulled(e))) break;
            if (e.kind == "host") batch.push_back({e.args[0], e.args[1], e.args[2]});
            ++cursor_;
        }
    };
    taps.web = web_;
    taps.guid = &TapePlayer::OnGuid;
    tape::InstallTaps(std::move(taps));
    begun_ = true;
    return true;
}

std::string TapePlayer::OnGuid(std::string fresh) {
    TapePlayer* active = gActive.load();
    if (!active || !tape::OnGameThread()) return fresh;
    return active->Draw(tape::kGuidStream, std::move(fresh));
}

bool TapePlayer::Pulled(const TapeEvent& e) const {
    return e.kind == "draw" || e.when == 'n';
}

void TapePlayer::Diverged(const std::string& what) {
    if (divergence_.empty()) divergence_ = Where(frame_) + ": " + what;
}

void TapePlayer::Play(char when, std::initializer_list<const char*> kinds) {
    // An event that is not wanted stays under the cursor for a later call. 'n' events are passed
    // over whichever moment is asked for.
    while (cursor_ < tape_.events.size()) {
        const TapeEvent& e = tape_.events[cursor_];
        if (e.frame != frame_ || (e.when != when && e.when != 'n')) return;
        if (!Pulled(e)) {
            bool wanted = kinds.size() == 0;
            for (const char* k : kinds) wanted = wanted || e.kind == k;
            if (!wanted) return;
            Answer(e);
        }
        ++cursor_;
    }
}

void TapePlayer::Answer(const TapeEvent& e) {
    if (auto input = tape::ToInput(e)) {
        EventSystem::Apply(*input);
    } else if (e.kind == "dt") {
        dt_ = std::strtof(e.args[0].c_str(), nullptr);
    } else if (e.kind == "clock") {
        clock_->Set(std::atoll(e.args[0].c_str()), std::atoll(e.args[1].c_str()));
    } else if (e.kind == "tick") {
        // Kept for BeforeStep, so the frame's 'p' events still see the clock as it was.
        tick_ = std::make_pair<int64_t, int64_t>(std::atoll(e.args[0].c_str()),
                                                 std::atoll(e.args[1].c_str()));
    } else if (e.kind == "app") {
        if (!app_ || !app_(e.args[0], e.args[1]))
            Diverged("the input " + e.args[0] + " " + e.args[1] + " cannot act");
    } else if (e.kind == "net") {
        web_->Answer(e);
    } else {
        Diverged("a recorded " + e.kind + " came where none can");
    }
}

float TapePlayer::BeginFrame() {
    inStep_ = false;
    tick_.reset();
    // A frame without a dt event keeps the last one: with dt events at frames 0 and 90, frames 0
    // to 89 return the first.
    Play('p', {});
    return dt_;
}

void TapePlayer::BeforeStep() {
    // A recorded tick wins. Otherwise, if the tape's info names clock-steps, the clock moves on by
    // the frame time: 0.5 s adds 5,000,000 ticks.
    if (tick_)
        clock_->Set(tick_->first, tick_->second);
    else if (clockSteps_)
        clock_->Set(DateTime{clock_->utc()}.AddSeconds(dt_).Ticks, clock_->offset());
    inStep_ = true;
}

void TapePlayer::EndFrame() {
    inStep_ = false;
    // Draws and answers at a send are taken when asked; what else is left of
    // the frame was not asked for.
    while (cursor_ < tape_.events.size() && tape_.events[cursor_].frame == frame_) {
        const TapeEvent& e = tape_.events[cursor_++];
        if (!Pulled(e)) Diverged("the recorded " + e.kind + " of this frame did not come to pass");
    }
    ++frame_;
}

std::string TapePlayer::Draw(const std::string& stream, std::string fresh) {
    auto& queue = draws_[stream];
    if (queue.empty()) {
        Diverged("the game drew more " + stream + " values than the recorded run");
        return fresh;
    }
    const TapeEvent* e = queue.front();
    queue.pop_front();
    // A value drawn at the wrong frame is still handed out, so later draws keep their place in the
    // stream.
    if (e->frame != frame_)
        Diverged("a " + stream + " value drawn at another frame than " + Where(e->frame));
    return e->args[1];
}

int64_t TapePlayer::frames() const {
    // Without an end line, the last event's frame counts as the last one: 41 gives 42 frames.
    if (tape_.endFrames) return *tape_.endFrames;
    return tape_.events.empty() ? 0 : tape_.events.back().frame + 1;
}

bool TapePlayer::Over() const {
    return frame_ >= frames();
}

std::string TapePlayer::CheckEnd() const {
    // An empty result also stands for a tape without an end line, which has no digest to compare.
    if (!tape_.endFrames) return "";
    std::string digest = tape::StoreDigest(tape::SnapshotStore());
    if (digest == tape_.endDigest) return "";
    return "the store ended as " + digest + ", the recorded run's as " + tape_.endDigest;
}

}  // namespace engine
