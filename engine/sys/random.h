#pragma once
// The engine's general-purpose random source: one seedable generator for the
// whole game, so a run with a fixed seed repeats. Ranges follow the platform:
// the integer range excludes its maximum, the float range includes both ends.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    // Seeds from the operating system's entropy (the default at start).
    static void SeedFromEntropy();
    // Uniform integer in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    // Uniform float in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform float in [0, 1].
    static float Value();
    static uint64_t Next();
    static std::mt19937_64& Generator();
};

// A generator of its own for code that needs a stream independent of the
// shared one (seeded draws that must repeat).
class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed) : gen_(seed) {}
    int Range(int min, int max);
    float Range(float min, float max);
    uint64_t Next() { return gen_(); }

private:
    std::mt19937_64 gen_;
};

}  // namespace engine
