#include "game/util/ListHelper.hpp"

#include "engine/core/Log.hpp"

namespace game {

namespace detail {
void LogPushRangeError(std::size_t pos, std::size_t n, std::size_t count) {
    engine::log::Error("ListHelper.Push: range {}+{} reaches past a list of {}", pos, n, count);
}
}  // namespace detail

int ListHelper::GetRateIndex(int count, float rate) {
    // The product stays in float, as the callers compute it; nearbyint rounds halves to even.
    const float product = static_cast<float>(count) * rate;
    const int r = static_cast<int>(std::nearbyint(product));
    return (r < count && count > 0) ? r : 0;
}

std::vector<int>& ListHelper::ListTest(std::vector<int>& list) {
    for (int& e : list) ++e;
    return list;
}

}  // namespace game
