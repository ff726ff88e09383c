#pragma once
// What every spark made while a cut is performed looks like: the last laser cut sets it.
#include "engine/core/Math.hpp"

namespace game {

class SliceSpark {
  public:
    static constexpr float kStep = 0.35f;
    static constexpr float kMinLeft = 0.5f;
    static constexpr float kZ = -10;

    static inline int color = 1;
    static inline bool isBig = false;

    // Sparks along one stretch of a cut: at both ends, then every kStep from the start while more
    // than kMinLeft remains.
    static void AlongEdge(engine::Vec2 from, engine::Vec2 to);
};

}  // namespace game
