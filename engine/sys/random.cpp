/*
 * Draws integers and floats from Mersenne Twister generators. The shared generator and
 * SeededRandom use the same two range helpers, so equal seeds and equal calls give equal results
 * in both.
 */
#include "engine/sys/random.h"

namespace engine {
namespace {

std::mt19937_64& Gen() {
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}

int IntRange(std::mt19937_64& g, int min, int max) {
    // An empty range takes nothing from the generator, so later draws in the stream do not shift.
    if (max <= min) return min;
    // Widened first, because the distance between two ints can exceed an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection sampling keeps the draw unbiased.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = g(); while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float FloatRange(std::mt19937_64& g, float min, float max) {
    // 24 random bits over [0, 2^24] inclusive so both ends can come up.
    uint64_t r = g() % ((1u << 24) + 1);
    // Integers up to 2^24 are exact in a float, so the largest draw gives exactly 1.
    float t = static_cast<float>(r) / static_cast<float>(1u << 24);
    return min + (max - min) * t;
}

}  // namespace

void Random::Seed(uint64_t seed) { Gen().seed(seed); }
void Random::SeedFromEntropy() {
    std::random_device rd;
    // random_device gives 32 bits per call, so two calls fill the seed.
    Gen().seed((static_cast<uint64_t>(rd()) << 32) ^ rd());
}
int Random::Range(int min, int max) { return IntRange(Gen(), min, max); }
float Random::Range(float min, float max) { return FloatRange(Gen(), min, max); }
float Random::Value() { return FloatRange(Gen(), 0.f, 1.f); }
uint64_t Random::Next() { return Gen()(); }
std::mt19937_64& Random::Generator() { return Gen(); }

int SeededRandom::Range(int min, int max) { return IntRange(gen_, min, max); }
float SeededRandom::Range(float min, float max) { return FloatRange(gen_, min, max); }

}  // namespace engine
