/*
 * Runs a source's own playback clock and reports its changes to the backend. Play fixes the clip
 * being played; Update then advances its time and the one-shot countdowns by unscaled time,
 * compares the public settings with those last sent, and reports the stop when the last sound runs
 * out.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/time.h"
#include "engine/sys/log.h"

namespace engine {

namespace {
const std::string kNoClip;

float Clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
}
}  // namespace

bool AudioSource::SetClip(std::string_view name) {
    // An unknown name leaves clip null, and a Play after that only stops the source.
    clip = AudioClips::Find(name);
    if (clip) return true;
    Log::ErrorFormat("AudioSource on '{0}': clip '{1}' is not registered",
                     gameObject() ? gameObject()->name() : std::string("?"), name);
    return false;
}

const std::string& AudioSource::clipName() const {
    return clip ? clip->name : kNoClip;
}

float AudioSource::effectiveVolume() const {
    return mute ? 0.f : Clamp01(volume);
}

void AudioSource::Play() {
    if (!clip) {
        Stop();
        return;
    }
    // Kept apart from clip, which can be reassigned at any time; Update compares the two to notice
    // a swap.
    playingClip_ = clip;
    playing_ = true;
    paused_ = false;
    time_ = 0;
    sentVolume_ = effectiveVolume();
    sentLoop_ = loop;
    Audio::Backend().OnPlay(*this, *playingClip_);
}

void AudioSource::Finish() {
    // Read before the state is cleared, so stopping an idle source sends no OnStop.
    bool wasActive = Active();
    playing_ = false;
    paused_ = false;
    time_ = 0;
    oneShots_.clear();
    if (wasActive) Audio::Backend().OnStop(*this);
}

void AudioSource::Stop() {
    Finish();
}

void AudioSource::Pause() {
    // With only one-shots sounding there is nothing to pause, and the call does nothing.
    if (!playing_ || paused_) return;
    paused_ = true;
    Audio::Backend().OnPause(*this);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    Audio::Backend().OnUnPause(*this);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::ErrorFormat("AudioSource on '{0}': PlayOneShot was called without a clip",
                         gameObject() ? gameObject()->name() : std::string("?"));
        return;
    }
    // Stores the seconds left, which Update counts down. The volume is worked out once, here:
    // volume 0.5 with scale 0.5 sends 0.25.
    oneShots_.push_back(oneShot->length);
    Audio::Backend().OnPlayOneShot(*this, *oneShot, effectiveVolume() * Clamp01(volumeScale));
}

void AudioSource::SetTime(float seconds) {
    double length = playingClip_ ? playingClip_->length : (clip ? clip->length : 0.f);
    time_ = std::isfinite(seconds) ? std::clamp<double>(seconds, 0.0, length) : 0.0;
    if (playing_) Audio::Backend().OnChange(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    if (!Active()) return;
    // Swapping the clip during playback stops the source, one-shots included; the new clip waits
    // for a Play.
    if (playing_ && clip != playingClip_) {
        Stop();
        return;
    }
    if (playing_ && (effectiveVolume() != sentVolume_ || loop != sentLoop_)) {
        sentVolume_ = effectiveVolume();
        sentLoop_ = loop;
        Audio::Backend().OnChange(*this);
    }
    // Placed after the settings check, so volume and loop changes reach the backend even during a
    // pause.
    if (Audio::Paused() || paused_) return;

    double dt = std::max(0.f, Time::unscaledDeltaTime);
    for (double& left : oneShots_) left -= dt;
    std::erase_if(oneShots_, [](double left) { return left <= 0; });

    if (playing_) {
        time_ += dt;
        double length = playingClip_->length;
        if (time_ >= length) {
            if (!loop) {
                playing_ = false;
                time_ = 0;
            } else {
                // Keeps the overshoot: length 2 and time 4.5 continue at 0.5. A zero length is
                // handled apart, because fmod by 0 gives NaN.
                time_ = length > 0 ? std::fmod(time_, length) : 0.0;
            }
        }
    }
    // Inactive sources returned at the top, so being inactive here means the last sound ended in
    // this update, and OnStop is sent once.
    if (!Active()) Audio::Backend().OnStop(*this);
}

}  // namespace engine
