/*
 * Writes the error line for a Fill range that left either array; the template calls it once, after
 * copying what fits.
 */
#include "game/util/ArrayHelper.hpp"

#include "engine/core/Log.hpp"

namespace game {

void ArrayHelper::LogFillRangeError(int at, int n, std::size_t sourceCount, std::size_t destinationCount) {
    engine::log::Error("ArrayHelper.Fill: {} elements at {} do not fit (source {}, destination {})", n, at,
                       sourceCount, destinationCount);
}

}  // namespace game
