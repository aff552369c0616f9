/*
 * Keeps a list of voices and sums them into stereo frames. Play and PlayOneShot add voices; Stop
 * and Update mostly set flags and target gains, which MixVoice then acts on frame by frame during
 * Render. A voice that has ended is marked done first and erased after the loop that marked it, so
 * the loops never erase while they iterate.
 */
#include "engine/render/sdl_audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Gain changes (volume, mute, stop) move over 5 ms, so they do not click.
constexpr float kRampStep = 1.f / (0.005f * ClipSound::kRate);

// Past the knee the mix bends smoothly towards full scale instead of clipping.
float SoftClip(float x) {
    constexpr float kKnee = 0.8f;
    float a = std::abs(x);
    if (a <= kKnee) return x;
    // The curve meets the straight part at the knee with the same slope and approaches 1: an input
    // of 1.2 gives 0.8 + 0.2 x tanh(2), about 0.993.
    float bent = kKnee + (1.f - kKnee) * std::tanh((a - kKnee) / (1.f - kKnee));
    return x < 0 ? -bent : bent;
}

}  // namespace

// Rounds to the nearest frame, so 0.1 s is 4410. NaN fails the comparison and gives 0.
size_t ClipFrames(double seconds) {
    return seconds > 0 ? static_cast<size_t>(std::llround(seconds * ClipSound::kRate)) : 0;
}

float ClipSound::At(size_t frame, int channel) const {
    size_t period = periodFrames();
    if (frame >= lengthFrames || period == 0) return 0.f;
    // With a period of 100 frames, frame 250 reads frame 50.
    size_t idx = frame < period ? frame : frame % period;
    return samples[idx * 2 + static_cast<size_t>(channel)];
}

// Finds at most one voice, since Play retires the old clip before adding a new one. The pointer is
// good only until voices_ next grows or shrinks.
AudioMixer::Voice* AudioMixer::MainVoice(Key source) {
    for (Voice& v : voices_)
        if (v.source == source && !v.oneShot && !v.stopping && !v.done) return &v;
    return nullptr;
}

void AudioMixer::Play(Key source, ClipSoundPtr sound, float volume, bool loop,
                      double startSeconds) {
    if (Voice* old = MainVoice(source)) {
        old->stopping = true;
        old->target = 0;
        // Render skips paused voices, so a fade would never run; the voice ends at once.
        if (old->paused) old->done = true;
    }
    std::erase_if(voices_, [](const Voice& v) { return v.done; });
    if (!sound) return;
    Voice v;
    v.source = source;
    // A start past the end is held at the end: the first mix then finishes the voice, or restarts
    // it if it loops. The length must be read before sound is moved below.
    v.frame = std::min(ClipFrames(startSeconds), sound->lengthFrames);
    v.sound = std::move(sound);
    v.target = v.gain = volume;
    v.loop = loop;
    voices_.push_back(std::move(v));
}

void AudioMixer::PlayOneShot(Key source, ClipSoundPtr sound, float scale, float sourceVolume) {
    if (!sound) return;
    Voice* main = MainVoice(source);
    Voice v;
    v.source = source;
    v.sound = std::move(sound);
    v.scale = scale;
    v.target = v.gain = scale * sourceVolume;
    v.oneShot = true;
    // A one-shot on a paused source waits until the source is unpaused.
    v.paused = main && main->paused;
    voices_.push_back(std::move(v));
}

void AudioMixer::Stop(Key source) {
    for (Voice& v : voices_) {
        if (v.source != source) continue;
        v.stopping = true;
        v.target = 0;
        if (v.paused) v.done = true;
    }
    std::erase_if(voices_, [](const Voice& v) { return v.done; });
}

void AudioMixer::SetPaused(Key source, bool paused) {
    // Voices already fading are left out, so a pause cannot freeze them halfway.
    for (Voice& v : voices_)
        if (v.source == source && !v.stopping) v.paused = paused;
}

void AudioMixer::Update(Key source, float volume, bool loop, double seconds) {
    Voice* main = MainVoice(source);
    // With volume and loop unchanged, the time must have moved. Otherwise seconds is ignored, so a
    // volume change never shifts the playing position.
    if (main && main->target == volume && main->loop == loop) {
        main->frame = std::min(ClipFrames(seconds), main->sound->lengthFrames);
        return;
    }
    if (main) {
        main->target = volume;
        main->loop = loop;
    }
    for (Voice& v : voices_)
        if (v.source == source && v.oneShot && !v.stopping) v.target = v.scale * volume;
}

void AudioMixer::SetListener(float volume, bool paused) {
    volume_ = volume;
    paused_ = paused;
}

void AudioMixer::MixVoice(Voice& voice, float* out, size_t frames) const {
    const ClipSound& sound = *voice.sound;
    const size_t length = sound.lengthFrames;
    for (size_t i = 0; i < frames; ++i) {
        if (voice.frame >= length) {
            // A looping sound of zero length ends too, as it has no frame to go back to.
            if (!voice.loop || length == 0) {
                voice.done = true;
                return;
            }
            voice.frame = 0;
        }
        if (voice.gain < voice.target)
            voice.gain = std::min(voice.target, voice.gain + kRampStep);
        else if (voice.gain > voice.target)
            voice.gain = std::max(voice.target, voice.gain - kRampStep);
        // Reached once the ramp is down to 0; a voice that was already silent ends on its first
        // frame.
        if (voice.stopping && voice.gain <= 0.f) {
            voice.done = true;
            return;
        }
        float g = voice.gain * volume_;
        out[i * 2] += sound.At(voice.frame, 0) * g;
        out[i * 2 + 1] += sound.At(voice.frame, 1) * g;
        ++voice.frame;
    }
}

void AudioMixer::Render(float* out, size_t frames) {
    // MixVoice adds to the buffer, so it must start at zero. This also provides the silence while
    // paused.
    std::fill(out, out + frames * 2, 0.f);
    if (paused_) return;
    for (Voice& v : voices_)
        if (!v.paused && !v.done) MixVoice(v, out, frames);
    std::erase_if(voices_, [](const Voice& v) { return v.done; });
    // Bends the finished sum, not each voice, since voices that are quiet alone can exceed full
    // scale together.
    for (size_t i = 0; i < frames * 2; ++i) out[i] = SoftClip(out[i]);
}

size_t AudioMixer::Voices(Key source) const {
    return static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) {
        return v.source == source && !v.stopping && !v.done;
    }));
}

size_t AudioMixer::Voices() const {
    return static_cast<size_t>(std::count_if(
        voices_.begin(), voices_.end(), [](const Voice& v) { return !v.stopping && !v.done; }));
}

}  // namespace engine
