#pragma once
// SkeletonAnimation: the skeletal animation stand-in. It loads skeleton data
// by resource path, wears a skin and plays named animations on track 0, each
// looping or not, with a queue of animations to follow and completion events.
// No bones are posed; a front end draws the data's sprite.
//
// Completion works as in the runtime the game was written for: Complete fires
// once when a non-looping animation reaches its end, and at every loop end of
// a looping one (once per update, however many loops a long frame passed).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/skeleton_data.h"
#include "engine/core/object.h"

namespace engine {

// What SetAnimation, AddAnimation and GetCurrent hand back: a copy of the
// track entry at that moment. id 0 means no animation (unknown name, empty
// track, invalid skeleton).
struct TrackEntry {
    uint64_t id = 0;
    int trackIndex = 0;
    std::string animationName;
    bool loop = false;
    float duration = 0;    // seconds of one pass of the animation
    float delay = 0;       // queued entries: track time of the previous entry at which it starts
    double trackTime = 0;  // seconds since the entry started (not wrapped)

    explicit operator bool() const { return id != 0; }
    // Time within the animation: wrapped for a looping one.
    double animationTime() const;
    bool IsComplete() const { return trackTime >= duration; }
};

class SkeletonAnimation : public Component {
public:
    using CompleteHandler = std::function<void(const std::string& animationName)>;

    std::string skeletonDataPath;   // resource path of the skeleton data
    std::string initialSkinName;    // empty: the data's default skin
    std::string startingAnimation;  // set on track 0 by Initialize when not empty
    bool startingLoop = false;
    float timeScale = 1.f;      // negative counts as 0
    bool unscaledTime = false;  // advance by real time
    // Called for every completion (see above) with the animation's name.
    std::vector<CompleteHandler> Complete;

    // Loads skeletonDataPath, wears the initial skin and sets the starting
    // animation. Does nothing when already initialised with the same path,
    // unless overwrite. A missing or invalid asset logs an error and leaves
    // the component invalid (every call then does nothing).
    void Initialize(bool overwrite = false);
    bool valid() const { return data_ != nullptr; }
    const SkeletonData* skeletonData() const { return data_.get(); }
    // The sprite a front end draws ("" while invalid).
    const std::string& sprite() const;

    // Wears the named skin; an unknown skin logs an error and changes nothing.
    bool SetSkin(std::string_view skin);
    const std::string& skin() const { return skin_; }
    bool HasAnimation(std::string_view name) const { return data_ && data_->HasAnimation(name); }

    // Plays the animation on the track now, dropping the queue. Only track 0
    // exists; other tracks and unknown names log an error and return id 0.
    TrackEntry SetAnimation(int trackIndex, std::string_view name, bool loop);
    // Queues the animation after the last one on the track; it starts at
    // delay seconds of the previous entry's track time, or with delay <= 0
    // where the previous ends (its current loop for a looping one). On an
    // empty track it plays at once.
    TrackEntry AddAnimation(int trackIndex, std::string_view name, bool loop, float delay = 0);
    // Empties the track and its queue (no completion fires).
    void ClearTracks();
    TrackEntry GetCurrent(int trackIndex = 0) const;

    // Shortcuts for track 0 ("" and false when it is empty).
    const std::string& currentAnimation() const;
    bool currentLoop() const { return playing_ && playing_->entry.loop; }
    float time() const;

    void Awake() override;
    void Update() override;
    // Advances track 0 by seconds of animation time (timeScale not applied).
    void Advance(double seconds);

private:
    bool CheckTrack(int trackIndex, std::string_view what) const;
    std::optional<TrackEntry> MakeEntry(std::string_view name, bool loop);
    // Moves the current entry's track time to newTime, firing Complete when
    // that passes an end; false when a handler replaced or cleared the entry.
    bool StepTo(double newTime);

    struct Playing {
        TrackEntry entry;
        double last = -1;  // track time before the latest step; -1 before the first
    };
    std::shared_ptr<const SkeletonData> data_;
    std::string loadedPath_;
    std::string skin_;
    std::optional<Playing> playing_;
    std::deque<TrackEntry> queue_;
    uint64_t nextId_ = 1;
};

}  // namespace engine
