/*
 * Spawns sparks along a cut, giving each a random whole-degree rotation and the shared colour and
 * size, which the reset hook puts back to 1 and small.
 */
#include "game/slicing/SliceSpark.hpp"

#include "engine/core/Engine.hpp"
#include "game/slicing/SparkParticle.hpp"
#include "game/util/RandomHelper.hpp"

namespace game {

namespace {
const engine::StaticReset kReset([] {
    SliceSpark::color = 1;
    SliceSpark::isBig = false;
});

void One(engine::Vec2 at) {
    SparkParticle::Spawn(float(RandomHelper::RangeInt(0, 359)), {at.x, at.y, SliceSpark::kZ},
                         SliceSpark::color, SliceSpark::isBig);
}
}  // namespace

void SliceSpark::AlongEdge(engine::Vec2 from, engine::Vec2 to) {
    One(from);
    One(to);
    const engine::Vec2 dir = (to - from).Normalized();
    float left = engine::Vec2::Distance(from, to);
    engine::Vec2 at = from;
    // A stretch of length 1 gets sparks at 0.35 and 0.7 besides its ends; 0.3 is then left and the
    // loop stops.
    while (left > kMinLeft) {
        at += dir * kStep;
        left -= kStep;
        One(at);
    }
}

}  // namespace game
