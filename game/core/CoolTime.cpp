/*
 * Adds frame time up to the period: with mMax 2, 1.9 plus 0.3 stores 2.
 */
#include "game/core/CoolTime.hpp"

#include <algorithm>

namespace game {

void CoolTime::Update(float second) {
    if (IsColdDown()) return;
    mLeft = std::min(mLeft + second, mMax);
}

}  // namespace game
