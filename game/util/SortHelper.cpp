/*
 * Sorts records by SortPoint, or plain floats, in either direction by handing the shared Sort
 * template a swap test.
 */
#include "game/util/SortHelper.hpp"

namespace game {

void SortHelper::BubbleSort(std::vector<SortData>& array, bool IsBiggerFrist) {
    Sort(array, [&](const SortData& a, const SortData& b) {
        return Swaps(a.SortPoint, b.SortPoint, IsBiggerFrist);
    });
}

void SortHelper::BubbleSort(std::vector<float>& array, bool IsBiggerFrist) {
    Sort(array, [&](float a, float b) { return Swaps(a, b, IsBiggerFrist); });
}

}  // namespace game
