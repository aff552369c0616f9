/*
 * Times an effect in two phases: while playing_ is set the clock measures the emission, and
 * afterwards linger_ counts down the particles left. Play, Stop and Clear act on this effect and,
 * if asked, on those of the objects below.
 */
#include "engine/anim/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

namespace engine {

namespace {
double Seconds(float s) {
    return std::isfinite(s) && s > 0 ? s : 0.0;
}
}  // namespace

template <class Fn>
void ParticleEffect::ForEach(bool withChildren, Fn fn) {
    fn(*this);
    if (!withChildren || !gameObject()) return;
    for (auto& child : gameObject()->children())
        for (auto* effect : child->GetComponentsInChildren<ParticleEffect>()) fn(*effect);
}

void ParticleEffect::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleEffect& e) {
        // Decided per effect: one that is still emitting keeps its time while its finished
        // neighbours restart.
        if (e.playing_) return;
        e.clock_.length = Seconds(e.duration);
        e.clock_.loop = e.loop;
        e.clock_.Restart();
        e.playing_ = true;
    });
}

void ParticleEffect::EndEmission() {
    // Without this check a second Stop would refill linger_ and keep the particles longer.
    if (!playing_) return;
    playing_ = false;
    linger_ = Seconds(startLifetime);
}

void ParticleEffect::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleEffect& e) { e.EndEmission(); });
}

void ParticleEffect::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleEffect& e) { e.linger_ = 0; });
}

void ParticleEffect::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleEffect::OnDisable() {
    // Skips EndEmission on purpose of state: a disabled effect keeps no lingering particles.
    playing_ = false;
    linger_ = 0;
}

void ParticleEffect::Update() {
    double dt = useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    if (!(dt > 0)) return;
    if (playing_) {
        // Settings changed while playing take effect at once.
        clock_.length = Seconds(duration);
        clock_.loop = loop;
        double before = clock_.time;
        if (clock_.Advance(dt) > 0 && !loop) {
            // Must come first, as it sets the linger_ that is then shortened. With duration 1,
            // lifetime 0.5 and a step of 0.3 from 0.9, the emission ended 0.2 ago, so 0.3 remains.
            EndEmission();
            // The particles of the last moment live on from the end of the emission.
            linger_ = std::max(0.0, linger_ - (before + dt - clock_.length));
        }
        return;
    }
    linger_ = std::max(0.0, linger_ - dt);
}

}  // namespace engine
