#pragma once
// AudioSource: plays one clip at a time, plus one-shots mixed over it. A
// source keeps its own timing in real (unscaled) time: it plays for its
// clip's length, then stops unless it loops. The backend (audio.h) is told
// of every change and makes the sound.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioClipPtr clip;   // changing it while playing stops the source at the next update
    float volume = 1.f;  // 0..1, clamped when used
    bool loop = false;
    bool mute = false;        // a muted source goes on playing, silently
    bool playOnAwake = true;  // play the clip whenever the source is enabled

    // Sets clip to the registered clip of that name. An unknown name logs an
    // error and leaves the source without a clip.
    bool SetClip(std::string_view name);
    const std::string& clipName() const;

    // Starts the clip from the beginning (restarts it when playing). Without
    // a clip the source plays nothing and stops what it played.
    void Play();
    // Stops the clip and every one-shot; time goes back to 0.
    void Stop();
    void Pause();
    void UnPause();
    // Plays the clip once over whatever the source plays, at volume x
    // volumeScale. A null clip logs an error.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.f);

    // The clip or a one-shot is playing (also while muted or while the
    // listener is paused); false while paused.
    bool isPlaying() const { return (playing_ && !paused_) || !oneShots_.empty(); }
    bool isPaused() const { return paused_; }
    // Seconds into the clip.
    float time() const { return static_cast<float>(time_); }
    void SetTime(float seconds);
    // The volume the backend should play at: 0 when muted.
    float effectiveVolume() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Finish();  // the clip ended or was stopped: tell the backend once
    bool Active() const { return playing_ || paused_ || !oneShots_.empty(); }

    AudioClipPtr playingClip_;  // what Play started, to notice a changed clip
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    std::vector<double> oneShots_;  // seconds left of each one-shot
    float sentVolume_ = -1.f;       // last volume and loop the backend was told
    bool sentLoop_ = false;
};

}  // namespace engine
