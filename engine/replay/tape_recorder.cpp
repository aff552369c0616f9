/*
 * Turns the frame calls and the tap callbacks into event lines that gather in pending_ and go to
 * the file from Write, once at each EndFrame. The calls go Open, Begin, then BeginFrame,
 * BeforeStep and EndFrame for each frame, and last End. Events are stamped from shared state:
 * frame_, and often inStep_, which says whether the step has started. begun_ is true only while
 * the taps are installed, and the frame calls do nothing without it.
 */
#include "engine/replay/tape_recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/host/host_bridge.h"
#include "engine/net/web_request.h"
#include "engine/sys/device.h"
#include "engine/sys/log.h"
#include "engine/sys/random.h"
#include "engine/ui/event_system.h"

namespace engine {
namespace {
// The recorder the game's GUIDs go to.
std::atomic<TapeRecorder*> gActive{nullptr};
}  // namespace

// Numbers the requests in the order they are sent and notes each answer.
class TapeRecorder::WebSide : public WebTap {
public:
    explicit WebSide(TapeRecorder& owner) : owner_(owner) {}
    // Numbers start at 0 and follow the order of sending, so an answer can be matched to its
    // request even when answers arrive in another order.
    bool Sent(const std::shared_ptr<WebRequest>& request) override {
        numbers_[request.get()] = next_++;
        return false;
    }
    void Finished(const WebRequest& request, bool atSend) override {
        auto it = numbers_.find(&request);
        // A request without a number was sent before the tap was there, or its answer is already
        // noted.
        if (it == numbers_.end()) return;
        WebOutcome o = request.Outcome();
        TapeEvent e;
        e.frame = owner_.frame_;
        // 'n' marks an answer given during the send itself; otherwise the moment is 's' once the
        // step has begun and 'p' before it.
        e.when = atSend ? 'n' : owner_.inStep_ ? 's' : 'p';
        e.kind = "net";
        e.args = {std::to_string(it->second),
                  request.method(),
                  request.url(),
                  tape::RequestHash(request),
                  std::to_string(o.error),
                  std::to_string(o.responseCode),
                  o.timedOut ? "1" : "0",
                  o.errorText,
                  o.body};
        // The key is an address that a later request may reuse, so the entry goes as soon as its
        // number has been copied into the event.
        numbers_.erase(it);
        owner_.Add(std::move(e));
    }
    void Pump() override {}

private:
    TapeRecorder& owner_;
    std::unordered_map<const WebRequest*, uint64_t> numbers_;
    uint64_t next_ = 0;
};

// The taps go first because their callbacks hold this recorder. Lines still in pending_ are not
// written, and without End the tape has no end line.
TapeRecorder::~TapeRecorder() {
    RemoveTaps();
    if (file_) std::fclose(file_);
}

bool TapeRecorder::Open(const std::string& path) {
    path_ = path;
    // Not emptied yet: a run refused before it begins (its data folder in use)
    // leaves an earlier recording as it was; Begin empties the file.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    // An existing file keeps its mode on open; it is narrowed to the owner too.
    if (fd < 0 || ::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        error_ = "cannot write the recording " + path + ": " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    // fdopen does not truncate, even with "w", so an earlier recording survives this call. From
    // here the descriptor belongs to file_ and is closed with it.
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        error_ = "cannot write the recording " + path + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    return true;
}

bool TapeRecorder::Begin(RunTape header, std::shared_ptr<ClockSource> wallClock, bool clockSteps) {
    if (!file_) return false;
    if (::ftruncate(::fileno(file_), 0) != 0) {
        error_ = "cannot write the recording " + path_ + ": " + std::strerror(errno);
        return false;
    }
    wallClock_ = wallClock ? std::move(wallClock) : std::make_shared<SystemClock>();
    clockSteps_ = clockSteps;
    // One reading serves both the time and its offset, and the same pair starts the tape's clock
    // below, so the header and the game agree.
    DateTime utc = wallClock_->UtcNow();
    header.clockUtc = utc.Ticks;
    header.clockOffset = wallClock_->LocalOffset(utc).Ticks;
    if (clockSteps) header.info["clock-steps"] = "1";
    header.store = tape::SnapshotStore();
    // Assigned, not appended: a Draw made before Begin may have left a line here, and the header
    // must come first.
    pending_ = header.HeaderText();
    Write();

    clock_ = TapeClock::Install(header.clockUtc, header.clockOffset);
    web_ = std::make_shared<WebSide>(*this);
    gActive.store(this);
    tape::Taps taps;
    // The input is noted before it is applied, so whatever it causes, such as a draw, follows it
    // on the tape. While a source runs, the shared generator holds the source's state and
    // *sourceGame_ the game's; the two are swapped around Apply and swapped back for the source's
    // next choice.
    taps.input = [this](const InputEvent& e) {
        Add(tape::FromInput(e, frame_));
        if (!sourceGame_) {
            EventSystem::Apply(e);
            return;
        }
        std::swap(Random::Generator(), *sourceGame_);
        EventSystem::Apply(e);
        std::swap(Random::Generator(), *sourceGame_);
    };
    taps.host = [this](std::deque<HostMessage>& batch) {
        for (const HostMessage& m : batch) Add({frame_, 's', "host", {m.object, m.method, m.arg}});
    };
    taps.web = web_;
    taps.guid = &TapeRecorder::OnGuid;
    tape::InstallTaps(std::move(taps));
    begun_ = true;
    // False here means the header could not be written; the taps are installed all the same and
    // stay until End or the destructor.
    return error_.empty();
}

void TapeRecorder::RemoveTaps() {
    // End and the destructor both come here; the second call finds begun_ false and does nothing.
    if (!begun_) return;
    begun_ = false;
    tape::RemoveTaps();
    gActive.store(nullptr);
}

std::string TapeRecorder::OnGuid(std::string fresh) {
    TapeRecorder* active = gActive.load();
    // pending_ and frame_ have no lock, so a GUID made off the game thread is passed through
    // without being noted.
    if (!active || !tape::OnGameThread()) return fresh;
    return active->Draw(tape::kGuidStream, std::move(fresh));
}

void TapeRecorder::Add(TapeEvent e) {
    pending_ += RunTape::EventLine(e);
}

// Notes a reading only where it differs from what is expected. With a stepped clock and dt = 0.5,
// expectedUtc is 5,000,000 ticks on: a clock that moved exactly that far adds no line, one tick
// more adds a "tick" line. The game's clock is set in either case.
void TapeRecorder::SampleClock(char kind, int64_t expectedUtc) {
    DateTime utc = wallClock_->UtcNow();
    int64_t offset = wallClock_->LocalOffset(utc).Ticks;
    if (utc.Ticks != expectedUtc || offset != clock_->offset())
        Add({frame_,
             'p',
             kind == 't' ? "tick" : "clock",
             {std::to_string(utc.Ticks), std::to_string(offset)}});
    clock_->Set(utc.Ticks, offset);
}

void TapeRecorder::BeginFrame(float dt) {
    if (!begun_) return;
    // Only a change is noted: frames of 1/60, 1/60 and 1/30 give lines at the first and third.
    // lastDt_ starts at -1 so that the first frame's time is written.
    if (dt != lastDt_) Add({frame_, 'p', "dt", {tape::FloatField(dt)}});
    lastDt_ = dt;
    // A clock of its own moves only before the step; the system clock is read
    // once a frame, here.
    if (!clockSteps_) SampleClock('c', clock_->utc());
}

void TapeRecorder::ClockMoved() {
    // Also moves clock_, so the next BeforeStep counts its expected time from the new moment and
    // not from the old one.
    if (begun_) SampleClock('c', clock_->utc());
}

void TapeRecorder::BeforeStep(float dt) {
    if (!begun_) return;
    // FakeClock::Advance also goes through AddSeconds, so a clock moved by the same dt is cut to
    // the same tick and matches.
    if (clockSteps_) SampleClock('t', DateTime{clock_->utc()}.AddSeconds(dt).Ticks);
    inStep_ = true;
}

void TapeRecorder::EndFrame() {
    if (!begun_) return;
    inStep_ = false;
    // Whatever comes between this call and the next BeginFrame already belongs to the next frame.
    ++frame_;
    Write();
}

void TapeRecorder::App(const std::string& name, const std::string& value) {
    if (begun_) Add({frame_, 'p', "app", {name, value}});
}

std::string TapeRecorder::Draw(const std::string& stream, std::string value) {
    Add({frame_, inStep_ ? 's' : 'p', "draw", {stream, value}});
    return value;
}

void TapeRecorder::RunSource(std::mt19937_64& own, const std::function<void()>& source) {
    if (!begun_) {
        source();
        return;
    }
    // After this swap own holds the game's state, which sourceGame_ points at for the input tap.
    // The last swap restores both, and own keeps its advanced state, so the next call continues
    // its sequence.
    std::swap(Random::Generator(), own);
    sourceGame_ = &own;
    source();
    sourceGame_ = nullptr;
    std::swap(Random::Generator(), own);
}

void TapeRecorder::Write() {
    if (!file_ || pending_.empty()) return;
    if (std::fwrite(pending_.data(), 1, pending_.size(), file_) != pending_.size() ||
        std::fflush(file_) != 0) {
        // The first failure is kept, since End reports it. The lines are dropped even then, so
        // pending_ does not grow.
        if (error_.empty())
            error_ = "the recording " + path_ + " could not be written: " + std::strerror(errno);
    }
    pending_.clear();
}

bool TapeRecorder::End(int64_t frames) {
    if (!begun_) return false;
    // The taps go before the final snapshot, so nothing more is noted through them ahead of the
    // end line.
    RemoveTaps();
    pending_ += RunTape::EndLine(frames, tape::StoreDigest(tape::SnapshotStore()));
    Write();
    // Closing can still report a failed write. file_ is cleared afterwards so that the destructor
    // does not close it twice.
    if (file_ && std::fclose(file_) != 0 && error_.empty())
        error_ = "the recording " + path_ + " could not be closed";
    file_ = nullptr;
    return error_.empty();
}

}  // namespace engine
