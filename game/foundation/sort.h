#pragma once
// Multi-key ordering: comparers applied in turn, the first non-zero result decides.
#include <functional>
#include <vector>

namespace game {

template <class T>
class Sort {
public:
    using Comparer = std::function<int(const T&, const T&)>;

    std::vector<Comparer> Comparers;

    static Sort By(std::vector<Comparer> comparers) {
        Sort sort;
        sort.Comparers = std::move(comparers);
        return sort;
    }

    int Compare(const T& x, const T& y) const {
        for (const Comparer& c : Comparers) {
            int r = c(x, y);
            if (r != 0) return r;
        }
        return 0;
    }

    // Strict ordering for std::sort and std::stable_sort.
    bool operator()(const T& x, const T& y) const { return Compare(x, y) < 0; }
};

}  // namespace game
