/*
 * Plays the game's clips through an SDL output device, or into a caller's buffer. A played clip
 * becomes a ClipSound in SoundFor, which takes it from the cache, decodes its WAV file or
 * synthesizes it. The play hook then hands the shared samples to the mixer, keyed by the address
 * of the source, and the other hooks change that source's voices or the listener. Once Open has
 * started the device, SDL calls Callback to pull mixed frames. Without a device the hooks still
 * update the mixer, so Render works on its own.
 */
#include "engine/render/sdl_audio.h"

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/io/resources.h"
#include "engine/render/sdl_audio_synth.h"
#include "engine/sys/log.h"

namespace engine {

namespace {

constexpr int kRate = ClipSound::kRate;

std::optional<std::string> LoadWavBytes(const std::string& file) {
    if (auto bytes = Resources::LoadBytes(file)) return bytes;
    // Resource names go without their extension; take "x.wav" as "x" too.
    std::filesystem::path path(file);
    if (path.has_extension())
        return Resources::LoadBytes(path.replace_extension().generic_string());
    return std::nullopt;
}

}  // namespace

std::optional<ClipSound> DecodeWav(std::string_view bytes, float lengthSeconds) {
    // SDL takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        Log::Error("audio: a WAV sound of more than 2 GB is not played");
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 size = 0;
    // The 1 makes SDL close rw whether loading succeeds or fails, so neither path closes it here.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &data, &size)) {
        Log::ErrorFormat("audio: not a WAV sound: {0}", std::string(SDL_GetError()));
        return std::nullopt;
    }
    SDL_AudioStream* stream =
        SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2, kRate);
    // The flush pushes out the last input still held for resampling; without it the end of the
    // sound would be missing.
    bool ok = stream && SDL_AudioStreamPut(stream, data, static_cast<int>(size)) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    ClipSound sound;
    if (ok) {
        int available = SDL_AudioStreamAvailable(stream);
        sound.samples.resize(static_cast<size_t>(available) / sizeof(float));
        int got = SDL_AudioStreamGet(stream, sound.samples.data(), available);
        ok = got >= 0;
        // The result is in bytes and is rounded down to whole stereo frames: 28 bytes are 7
        // floats, of which 6 are kept.
        if (ok) sound.samples.resize(static_cast<size_t>(got) / sizeof(float) / 2 * 2);
    }
    if (!ok)
        Log::ErrorFormat("audio: cannot convert a WAV sound: {0}", std::string(SDL_GetError()));
    if (stream) SDL_FreeAudioStream(stream);
    SDL_FreeWAV(data);
    if (!ok) return std::nullopt;
    // A zero, negative, infinite or NaN length gives 0 frames and so an empty sound. Half a second
    // gives 22050 frames, or 44100 floats. Padding a short file up to this length also makes its
    // period equal to the clip's length, so the file is not repeated to fill the clip.
    sound.lengthFrames =
        ClipFrames(std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : 0.0);
    sound.samples.resize(sound.lengthFrames * 2, 0.f);
    return sound;
}

SdlAudioBackend::SdlAudioBackend() {
    mixer_.SetListener(Audio::Volume(), Audio::Paused());
}

// Close comes first so that no callback is still using the mixer. The workers must then finish,
// because each one holds this and locks mutex_ to deliver its samples.
SdlAudioBackend::~SdlAudioBackend() {
    Close();
    WaitForSounds();
}

bool SdlAudioBackend::Open() {
    if (device_) return true;
    // SDL counts the starts of a subsystem, so audioStarted_ pairs one start with one quit in
    // Close, however often Open is called.
    if (!audioStarted_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::InfoFormat("audio: no sound output ({0}); the game plays silently",
                            std::string(SDL_GetError()));
            return false;
        }
        audioStarted_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // Counted in stereo frames: 1024 of them at 44100 Hz are about 23 ms of sound per callback.
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The last 0 allows no change to the wanted format: SDL converts for the hardware where
    // needed, and Callback can rely on stereo floats at kRate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        Log::InfoFormat("audio: no sound device ({0}); the game plays silently",
                        std::string(SDL_GetError()));
        // Gives the subsystem back, so a later Open starts again from the beginning.
        Close();
        return false;
    }
    // SDL opens a device paused; the callbacks begin here.
    SDL_PauseAudioDevice(device_, 0);
    Log::InfoFormat("audio: sound on through {0}", std::string(SDL_GetCurrentAudioDriver()));
    return true;
}

// The device closes before its subsystem, and both fields are reset, so calling this again or
// after a failed Open does nothing more.
void SdlAudioBackend::Close() {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioStarted_ = false;
}

// SDL hands back the userdata pointer as self. A stereo float frame is 8 bytes, so a buffer of
// 8192 bytes asks the mixer for 1024 frames.
void SdlAudioBackend::Callback(void* self, unsigned char* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    std::lock_guard lock(backend->mutex_);
    backend->mixer_.Render(reinterpret_cast<float*>(stream),
                           static_cast<size_t>(bytes) / (2 * sizeof(float)));
}

void SdlAudioBackend::Render(float* out, size_t frames) {
    std::lock_guard lock(mutex_);
    mixer_.Render(out, frames);
}

size_t SdlAudioBackend::voices() {
    std::lock_guard lock(mutex_);
    return mixer_.Voices();
}

ClipSoundPtr SdlAudioBackend::SoundFor(const AudioClip& clip) {
    // The length is part of the key because it decides where a file is cut or padded and what is
    // synthesized: one file used at two lengths makes two sounds.
    std::string key = clip.name + '\n' + std::to_string(clip.length) + '\n' + clip.file;
    if (auto it = sounds_.find(key); it != sounds_.end()) return it->second;
    std::optional<ClipSound> sound;
    if (!clip.file.empty()) {
        // A file that cannot be read and one that cannot be decoded both leave sound empty, which
        // leads to the synthesized sound further down.
        if (auto bytes = LoadWavBytes(clip.file)) sound = DecodeWav(*bytes, clip.length);
        if (!sound)
            Log::ErrorFormat("audio: clip '{0}' cannot play {1}; a made-up sound plays instead",
                             clip.name, clip.file);
    }
    // A page has no threads (starting one there waits forever): music is made here.
    constexpr bool kWorkers =
#if defined(__EMSCRIPTEN__)
        false;
#else
        true;
#endif
    if (!sound && kWorkers && IsMusicClip(clip.name, clip.length)) {
        // Music takes a while to make: a worker makes it while the voice keeps
        // time in silence, and its samples arrive under the lock.
        auto pending = std::make_shared<ClipSound>();
        // Set before the worker starts, since the voice needs the length to keep time; the worker
        // later changes only the samples.
        pending->lengthFrames = ClipFrames(clip.length);
        try {
            // The worker copies clip, as the caller's reference may end before it runs, and shares
            // pending with the cache. Synthesis runs outside the lock, so the audio thread waits
            // only for a swap of two vectors.
            workers_.push_back(std::async(std::launch::async, [this, pending, clip] {
                ClipSound made = SynthesizeClip(clip.name, clip.length);
                std::lock_guard lock(mutex_);
                pending->samples.swap(made.samples);
            }));
            // The key is moved only after the worker has started, so if that throws, the path
            // below can still use it.
            sounds_.emplace(std::move(key), pending);
            return pending;
        } catch (const std::system_error&) {
            // No thread to spare: made here instead.
        }
    }
    if (!sound) sound = SynthesizeClip(clip.name, clip.length);
    auto shared = std::make_shared<const ClipSound>(std::move(*sound));
    sounds_.emplace(std::move(key), shared);
    return shared;
}

// Uses wait and not get, so the futures stay valid and this can be called repeatedly.
void SdlAudioBackend::WaitForSounds() {
    for (auto& worker : workers_) worker.wait();
}

void SdlAudioBackend::OnPlay(const AudioSource& source, const AudioClip& clip) {
    ClipSoundPtr sound = SoundFor(clip);
    std::lock_guard lock(mutex_);
    mixer_.Play(&source, std::move(sound), source.effectiveVolume(), source.loop, source.time());
}

void SdlAudioBackend::OnStop(const AudioSource& source) {
    std::lock_guard lock(mutex_);
    mixer_.Stop(&source);
}

void SdlAudioBackend::OnPause(const AudioSource& source) {
    std::lock_guard lock(mutex_);
    mixer_.SetPaused(&source, true);
}

void SdlAudioBackend::OnUnPause(const AudioSource& source) {
    std::lock_guard lock(mutex_);
    mixer_.SetPaused(&source, false);
}

void SdlAudioBackend::OnChange(const AudioSource& source) {
    std::lock_guard lock(mutex_);
    mixer_.Update(&source, source.effectiveVolume(), source.loop, source.time());
}

void SdlAudioBackend::OnPlayOneShot(const AudioSource& source, const AudioClip& clip,
                                    float volume) {
    ClipSoundPtr sound = SoundFor(clip);
    float sourceVolume = source.effectiveVolume();
    // The mixer multiplies scale by the source's volume, so dividing here makes the one-shot start
    // at volume: 0.4 on a source at 0.5 gives 0.8, and 0.8 x 0.5 is 0.4 again. A source at 0 gets
    // scale 1 to avoid dividing by zero, and starts silent.
    float scale = sourceVolume > 0 ? volume / sourceVolume : 1.f;
    std::lock_guard lock(mutex_);
    mixer_.PlayOneShot(&source, std::move(sound), scale, sourceVolume);
}

void SdlAudioBackend::OnListener(float volume, bool paused) {
    std::lock_guard lock(mutex_);
    mixer_.SetListener(volume, paused);
}

}  // namespace engine
