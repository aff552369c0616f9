/*
 * Supplies the seed of each weighted draw, from the installed source when there is one, else from
 * the secure random source.
 */
#include "game/foundation/random_by_weight.h"

#include "engine/crypto/crypto.h"

namespace game {
namespace {
std::function<int32_t()>& Source() {
    static std::function<int32_t()> source;
    return source;
}
}  // namespace

int32_t RandomSeed::GetRandomSeed() {
    if (Source()) return Source()();
    return engine::crypto::SecureRandomInt32();
}

void RandomSeed::SetSource(std::function<int32_t()> source) {
    Source() = std::move(source);
}

}  // namespace game
