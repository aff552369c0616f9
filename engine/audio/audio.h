#pragma once
// The sound output: a backend that plays what sources ask for, and the
// listener's volume and pause that apply to every source. The default
// backend is silent; a windowed front end installs one that makes sound.
#include <memory>

namespace engine {

class AudioSource;
struct AudioClip;

// Told of every change of a source's playback. Sources keep their own timing,
// so a backend only mirrors it; every call is on the main thread. A source is
// identified by its address, valid until OnStop follows its destruction.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // The source starts (or restarts) the clip at source.time().
    virtual void OnPlay(const AudioSource& /*source*/, const AudioClip& /*clip*/) {}
    // The source went quiet: Stop, the end of its clip and one-shots,
    // disabling or destroying it.
    virtual void OnStop(const AudioSource& /*source*/) {}
    virtual void OnPause(const AudioSource& /*source*/) {}
    virtual void OnUnPause(const AudioSource& /*source*/) {}
    // Volume, mute, loop or time of a playing source changed.
    virtual void OnChange(const AudioSource& /*source*/) {}
    // A one-shot on the source, mixed over whatever it plays.
    virtual void OnPlayOneShot(const AudioSource& /*source*/, const AudioClip& /*clip*/,
                               float /*volume*/) {}
    // Listener volume or pause changed.
    virtual void OnListener(float /*volume*/, bool /*paused*/) {}
};

class Audio {
public:
    // Installs the backend; nullptr installs the silent one.
    static void SetBackend(std::shared_ptr<AudioBackend> backend);
    static AudioBackend& Backend();

    // Master volume 0..1 (out-of-range values are clamped).
    static void SetVolume(float volume);
    static float Volume();
    // While paused no source advances; they resume where they were.
    static void SetPaused(bool paused);
    static bool Paused();

    // Silent backend, volume 1, not paused (for tests and restarts).
    static void Reset();
};

}  // namespace engine
