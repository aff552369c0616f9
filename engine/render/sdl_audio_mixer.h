#pragma once
// The mix of the SDL audio backend: clip samples at one rate and the voices
// of every source summed into stereo float frames, with short gain ramps so
// that volume changes and stops do not click. No SDL here, so tests drive
// it frame by frame.
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// The samples of one clip at the mixer's rate, stereo.
struct ClipSound {
    static constexpr int kRate = 44100;

    std::vector<float> samples;  // interleaved left/right frames of one period (none yet: silence)
    size_t lengthFrames = 0;     // the clip's length; the period repeats up to it

    size_t periodFrames() const { return samples.size() / 2; }
    // Left (channel 0) or right sample at a frame of the clip; 0 past its length.
    float At(size_t frame, int channel) const;
};

using ClipSoundPtr = std::shared_ptr<const ClipSound>;

// Frames at the mixer's rate in that many seconds (0 for none or less).
size_t ClipFrames(double seconds);

// The voices of every source and the listener, mixed into stereo float
// frames. Sources are told apart by an address. Not locked: the backend
// guards it.
class AudioMixer {
public:
    using Key = const void*;

    // Starts the sound at startSeconds as the source's clip; the clip it
    // played before fades out within a few milliseconds.
    void Play(Key source, ClipSoundPtr sound, float volume, bool loop, double startSeconds = 0);
    // A one-shot over the source's clip at scale x the source's volume.
    void PlayOneShot(Key source, ClipSoundPtr sound, float scale, float sourceVolume);
    // Fades out the clip and the one-shots of the source.
    void Stop(Key source);
    void SetPaused(Key source, bool paused);
    // The source's volume and loop flag; when neither changed, the source's
    // time moved and the clip jumps to it.
    void Update(Key source, float volume, bool loop, double seconds);
    // Master volume; while paused the mix is silent and no voice advances.
    void SetListener(float volume, bool paused);

    // Overwrites frames x 2 floats with the next frames of the mix.
    void Render(float* out, size_t frames);

    // Voices of the source that are not fading out.
    size_t Voices(Key source) const;
    size_t Voices() const;

private:
    struct Voice {
        Key source = nullptr;
        ClipSoundPtr sound;
        size_t frame = 0;
        float target = 1;  // gain the voice moves to
        float gain = 1;    // gain now
        float scale = 1;   // a one-shot's share of the source's volume
        bool loop = false;
        bool oneShot = false;
        bool paused = false;
        bool stopping = false;
        bool done = false;
    };
    Voice* MainVoice(Key source);
    void MixVoice(Voice& voice, float* out, size_t frames) const;

    std::vector<Voice> voices_;
    float volume_ = 1;
    bool paused_ = false;
};

}  // namespace engine
