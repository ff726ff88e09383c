#pragma once
// In-place bubble sorts. Equal keys are never swapped, so every sort is stable. Every pass runs, with
// no early exit.
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/util/SortData.hpp"

namespace game {

class SortHelper {
  public:
    template <class T>
    using SpecifySortPoint = std::function<int(const T&)>;

    // The key is asked afresh at every comparison (twice per comparison).
    template <class T>
    static void BubbleSort(std::vector<T>& list, const std::type_identity_t<SpecifySortPoint<T>>& key,
                           bool IsBiggerFrist) {
        Sort(list, [&](const T& a, const T& b) { return Swaps(key(a), key(b), IsBiggerFrist); });
    }
    static void BubbleSort(std::vector<SortData>& array, bool IsBiggerFrist);
    static void BubbleSort(std::vector<float>& array, bool IsBiggerFrist);

  private:
    template <class K>
    static bool Swaps(const K& a, const K& b, bool biggerFirst) {
        return biggerFirst ? a < b : a > b;
    }
    template <class T, class SwapNeeded>
    static void Sort(std::vector<T>& v, SwapNeeded swapNeeded) {
        const std::size_t n = v.size();
        for (std::size_t p = 0; p < n; ++p)
            for (std::size_t k = 0; k + 1 < n - p; ++k)
                if (swapNeeded(v[k], v[k + 1])) std::swap(v[k], v[k + 1]);
    }
};

}  // namespace game
