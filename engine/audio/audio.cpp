/*
 * Holds the global sound state, one backend plus the listener's volume and pause, and tells the
 * backend when the listener settings are set.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
struct AudioState {
    std::shared_ptr<AudioBackend> backend = std::make_shared<AudioBackend>();
    float volume = 1.f;
    bool paused = false;
};

AudioState& A() {
    static AudioState state;
    return state;
}
}  // namespace

void Audio::SetBackend(std::shared_ptr<AudioBackend> backend) {
    // The pointer is never left null, so Backend can dereference it unchecked.
    A().backend = backend ? std::move(backend) : std::make_shared<AudioBackend>();
}

AudioBackend& Audio::Backend() {
    return *A().backend;
}

void Audio::SetVolume(float volume) {
    // A NaN or infinite volume means silence; 1.5 becomes 1.
    A().volume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    Backend().OnListener(A().volume, A().paused);
}

float Audio::Volume() {
    return A().volume;
}

void Audio::SetPaused(bool paused) {
    if (A().paused == paused) return;
    A().paused = paused;
    Backend().OnListener(A().volume, A().paused);
}

bool Audio::Paused() {
    return A().paused;
}

void Audio::Reset() {
    A() = AudioState{};
}

}  // namespace engine
