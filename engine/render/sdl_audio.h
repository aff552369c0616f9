#pragma once
// Sound for the windowed game: an audio backend that mixes what the sources
// play into the SDL output device. A clip with a file (WAV) plays that file;
// a clip without one (no sound files ship) plays a sound made from its name
// (sdl_audio_synth.h).
//
// Threads: the backend's hooks run on the game thread, the mix on SDL's audio
// thread; both go through one mutex, held by the game thread only to change
// the voice list (sounds are made or loaded before it is taken). Music is
// made on a worker thread that hands its samples over under the same mutex.
#include <cstddef>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/sdl_audio_mixer.h"

namespace engine {

// WAV bytes converted to the mixer's format, cut or padded with silence to the
// clip's length; nothing (error logged) when SDL cannot read them.
std::optional<ClipSound> DecodeWav(std::string_view bytes, float lengthSeconds);

class SdlAudioBackend : public AudioBackend {
public:
    // Takes the listener's volume and pause from Audio; no device yet.
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Opens the default output device (44.1 kHz stereo float) and starts the
    // mix. False, with one info line logged, when there is no device.
    bool Open();
    void Close();
    bool isOpen() const { return device_ != 0; }

    // Mixes the next frames as the device does (tests, off-line use).
    void Render(float* out, size_t frames);
    // Voices in the mix that are not fading out.
    size_t voices();
    // The sound the backend plays for the clip: its file, else one made from
    // its name; kept for the next play. Music is made on a worker thread: its
    // samples arrive a moment later, and until then it plays silence.
    ClipSoundPtr SoundFor(const AudioClip& clip);
    // Waits until the music being made is ready.
    void WaitForSounds();

    void OnPlay(const AudioSource& source, const AudioClip& clip) override;
    void OnStop(const AudioSource& source) override;
    void OnPause(const AudioSource& source) override;
    void OnUnPause(const AudioSource& source) override;
    void OnChange(const AudioSource& source) override;
    void OnPlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) override;
    void OnListener(float volume, bool paused) override;

private:
    static void Callback(void* self, unsigned char* stream, int bytes);

    std::mutex mutex_;
    AudioMixer mixer_;
    std::unordered_map<std::string, ClipSoundPtr> sounds_;  // game thread only
    std::vector<std::future<void>> workers_;
    unsigned device_ = 0;
    bool audioStarted_ = false;
};

}  // namespace engine
