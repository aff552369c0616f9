/*
 * Plays the animations of a skeleton on a single track, keeping only skin, names and times.
 * Initialize loads the data, without which the setters do nothing. SetAnimation replaces the
 * playing entry, while AddAnimation queues one behind it with a delay measured on the track time
 * of the entry before it. Update hands the frame time to Advance, which moves the entry through
 * StepTo, fires Complete and switches to queued entries as they fall due.
 */
#include "engine/anim/skeleton_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/sys/log.h"

namespace engine {

namespace {
// Returned by the accessors that give a reference, which needs a string that outlives the call.
const std::string kEmpty;
// A handler that runs forever (zero-length queued entries) cannot stall a frame.
constexpr int kMaxEntriesPerStep = 64;
}  // namespace

// With duration 2 and trackTime 5, a looping entry reads 1 and a non-looping one 5, past its end.
double TrackEntry::animationTime() const {
    if (!loop || duration <= 0) return loop ? 0.0 : trackTime;
    return std::fmod(trackTime, static_cast<double>(duration));
}

void SkeletonAnimation::Awake() {
    if (!skeletonDataPath.empty()) Initialize();
}

void SkeletonAnimation::Initialize(bool overwrite) {
    if (!overwrite && data_ && loadedPath_ == skeletonDataPath) return;
    // Everything is dropped before the load, so a failed one leaves no data, skin or animation
    // from the previous skeleton.
    data_.reset();
    loadedPath_.clear();
    skin_.clear();
    playing_.reset();
    queue_.clear();

    std::string owner = gameObject() ? gameObject()->name() : std::string("?");
    if (skeletonDataPath.empty()) {
        Log::ErrorFormat("SkeletonAnimation on '{0}' has no skeleton data", owner);
        return;
    }
    auto data = SkeletonData::Load(skeletonDataPath);
    if (!data) {
        Log::ErrorFormat("SkeletonAnimation on '{0}': skeleton data '{1}' could not be loaded",
                         owner, skeletonDataPath);
        return;
    }
    data_ = std::move(data);
    loadedPath_ = skeletonDataPath;
    skin_ = data_->defaultSkin;
    // An unknown initial skin is logged and leaves the default skin set just above.
    if (!initialSkinName.empty()) SetSkin(initialSkinName);
    if (!startingAnimation.empty()) SetAnimation(0, startingAnimation, startingLoop);
}

const std::string& SkeletonAnimation::sprite() const {
    return data_ ? data_->sprite : kEmpty;
}

bool SkeletonAnimation::SetSkin(std::string_view skin) {
    if (!data_) return false;
    if (!data_->HasSkin(skin)) {
        Log::ErrorFormat("SkeletonAnimation on '{0}': skin not found: {1}",
                         gameObject() ? gameObject()->name() : std::string("?"), skin);
        return false;
    }
    skin_ = std::string(skin);
    return true;
}

bool SkeletonAnimation::CheckTrack(int trackIndex, std::string_view what) const {
    if (trackIndex == 0) return true;
    Log::ErrorFormat("SkeletonAnimation on '{0}': {1} on track {2}; only track 0 is played",
                     gameObject() ? gameObject()->name() : std::string("?"), what, trackIndex);
    return false;
}

std::optional<TrackEntry> SkeletonAnimation::MakeEntry(std::string_view name, bool loop) {
    if (!data_) return std::nullopt;
    auto duration = data_->FindAnimation(name);
    if (!duration) {
        Log::ErrorFormat("SkeletonAnimation on '{0}': animation not found: {1} (skeleton '{2}')",
                         gameObject() ? gameObject()->name() : std::string("?"), name, data_->name);
        return std::nullopt;
    }
    TrackEntry e;
    // A fresh id lets StepTo tell a new entry from an older one with the same animation name.
    e.id = nextId_++;
    e.animationName = std::string(name);
    e.loop = loop;
    e.duration = *duration;
    return e;
}

TrackEntry SkeletonAnimation::SetAnimation(int trackIndex, std::string_view name, bool loop) {
    if (!data_ || !CheckTrack(trackIndex, "SetAnimation")) return {};
    auto entry = MakeEntry(name, loop);
    if (!entry) return {};
    // Emptied only once the entry exists, so an unknown name leaves both the playing animation and
    // the queue as they were.
    queue_.clear();
    playing_ = Playing{*entry};
    return *entry;
}

TrackEntry SkeletonAnimation::AddAnimation(int trackIndex, std::string_view name, bool loop,
                                           float delay) {
    if (!data_ || !CheckTrack(trackIndex, "AddAnimation")) return {};
    // With nothing playing there is no end to wait for, so the entry starts at once and delay is
    // not used.
    if (!playing_) return SetAnimation(trackIndex, name, loop);
    auto entry = MakeEntry(name, loop);
    if (!entry) return {};
    const TrackEntry& last = queue_.empty() ? playing_->entry : queue_.back();
    // A delay of 0 or less counts from the end of the entry before. If that one loops with
    // duration 2 and stands at 5, its current loop ends at 6, so -0.5 gives 5.5. A non-looping one
    // gives its duration, or its present time if that is later.
    if (delay <= 0) {
        double d = last.duration;
        double t = last.trackTime;
        if (d > 0)
            delay += static_cast<float>(last.loop ? d * (1 + std::floor(t / d)) : std::max(d, t));
        else
            delay = static_cast<float>(t);
    }
    entry->delay = delay;
    queue_.push_back(*entry);
    return *entry;
}

void SkeletonAnimation::ClearTracks() {
    playing_.reset();
    queue_.clear();
}

// Hands out a copy; changing it does not touch the entry being played.
TrackEntry SkeletonAnimation::GetCurrent(int trackIndex) const {
    if (trackIndex != 0 || !playing_) return {};
    return playing_->entry;
}

const std::string& SkeletonAnimation::currentAnimation() const {
    return playing_ ? playing_->entry.animationName : kEmpty;
}

float SkeletonAnimation::time() const {
    return playing_ ? static_cast<float>(playing_->entry.animationTime()) : 0.f;
}

void SkeletonAnimation::Update() {
    if (!data_) return;
    double dt = (unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime) * timeScale;
    Advance(dt);
}

// Moves the playing entry to newTime and calls Complete if an end was passed. Returns false when a
// handler replaced or cleared the entry, and the caller must then stop.
bool SkeletonAnimation::StepTo(double newTime) {
    TrackEntry& e = playing_->entry;
    double before = e.trackTime;
    // Lets a non-looping entry of no length complete on its first step, where before < d would not
    // hold.
    bool first = playing_->last < 0;
    playing_->last = before;
    e.trackTime = newTime;
    double d = e.duration;
    bool complete;
    if (!e.loop)
        complete = newTime >= d && (first || before < d);
    else if (d <= 0)
        complete = true;
    else
        complete = std::floor(newTime / d) > std::floor(before / d);
    // Several loops passed in one step count as one: with duration 1, going from 0.5 to 3.2 calls
    // the handlers once.
    if (!complete) return true;

    uint64_t id = e.id;
    std::string name = e.animationName;  // handlers may replace the entry
    auto handlers = Complete;            // and add or remove handlers
    for (auto& h : handlers)
        if (h) h(name);
    // From here e may refer to an entry that is gone, so the copied id is compared instead.
    // Setting the same animation again also counts as a replacement.
    return playing_ && playing_->entry.id == id;
}

void SkeletonAnimation::Advance(double seconds) {
    // Negative and NaN steps become 0, so time never runs backwards. A step of 0 still goes
    // through the loop below, so an entry that is already due is switched to.
    if (!(seconds > 0)) seconds = 0;
    double remaining = seconds;
    for (int i = 0; i < kMaxEntriesPerStep && playing_; ++i) {
        double now = playing_->entry.trackTime;
        // Example: at time 1.8 with a step of 0.5 and a queued delay of 2, the entry stops at 2,
        // and the 0.3 left over goes to the next entry.
        bool switching = !queue_.empty() && queue_.front().delay <= now + remaining;
        // A delay that already lies behind switches at the present time instead of moving the
        // track back.
        double target = switching ? std::max<double>(queue_.front().delay, now) : now + remaining;
        if (!StepTo(target)) return;
        if (!switching) return;
        remaining = std::max(0.0, remaining - (target - now));
        // The queue still has its front here: SetAnimation, ClearTracks and Initialize, which
        // empty it, also replace or drop the playing entry, and StepTo would have returned false.
        TrackEntry next = queue_.front();
        queue_.pop_front();
        playing_ = Playing{next};
    }
}

}  // namespace engine
