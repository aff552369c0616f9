#pragma once
// Weighted choice over a fixed list. Every draw uses a fresh generator seeded from
// the secure random source, so draws cannot be predicted from earlier ones.
#include <concepts>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/sys/random.h"

namespace game {

// An item that takes part in weighted draws.
template <class T>
concept IRandomWeight = requires(const T& t) {
    { t.Weight() } -> std::convertible_to<int>;
};

class RandomSeed {
public:
    // Four bytes of the secure random source as a little-endian signed 32-bit integer.
    static int32_t GetRandomSeed();
    // Replaces the seed source (tests); nullptr restores the secure source.
    static void SetSource(std::function<int32_t()> source);
};

template <IRandomWeight T>
class RandomByWeight {
public:
    explicit RandomByWeight(std::vector<T> items) : _items(std::move(items)) {
        for (const T& item : _items) _totalWeight += item.Weight();
    }

    // The drawn item, or nullptr with no items or a total weight of 0.
    const T* Random() const {
        if (_items.empty() || _totalWeight <= 0) return nullptr;
        engine::SeededRandom generator(static_cast<uint32_t>(RandomSeed::GetRandomSeed()));
        int r = generator.Range(0, _totalWeight);
        for (const T& item : _items) {
            if (item.Weight() > r) return &item;
            r -= item.Weight();
        }
        return nullptr;
    }

    int TotalWeight() const { return _totalWeight; }
    const std::vector<T>& Items() const { return _items; }

private:
    int _totalWeight = 0;
    std::vector<T> _items;
};

}  // namespace game
