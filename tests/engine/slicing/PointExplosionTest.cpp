/*
 * Splits polygons around a point with a seeded random generator and checks what comes back. Random
 * outlines must shatter into simple pieces whose areas add up to nearly the whole, and the same
 * seed must give the same pieces again. Inputs that cannot be split must give an empty list.
 */
#include "engine/slicing/PointExplosion.hpp"

#include <gtest/gtest.h>

#include "engine/geometry/RandomPolygons.hpp"
#include "engine/slicing/PieceCleanup.hpp"

namespace {

using engine::geometry::Polygon;
namespace geo = engine::geometry;
namespace slicing = engine::slicing;

TEST(PointExplosion, ShattersWhatHoldsThePoint) {
    std::mt19937 shapes(5);
    for (int iter = 0; iter < 60; ++iter) {
        const Polygon outline = testpoly::RandomPolygon(shapes, 5 + iter % 30, iter % 2 == 0);
        std::mt19937 rng{static_cast<uint32_t>(iter)};
        const auto pieces = slicing::ExplodeSplit(outline, {0, 0}, rng);
        ASSERT_GE(pieces.size(), 2u) << iter;
        // Even rounds ask for concave outlines, where one line can part off several pieces, so the
        // limit is tested on odd rounds only. Three lines add at most 1, 2 and 3 pieces to the
        // first.
        if (iter % 2 != 0) {
            EXPECT_LE(pieces.size(), 7u) << iter;  // three lines part a convex shape in seven at most
        }
        double sum = 0;
        for (const Polygon& p : pieces) {
            EXPECT_TRUE(geo::IsSimple(p)) << iter;
            sum += geo::Area(p);
        }
        // Only slivers may go missing.
        EXPECT_LE(sum, geo::Area(outline) * (1 + 1e-4)) << iter;
        EXPECT_GE(sum, geo::Area(outline) * 0.99) << iter;
        // Same generator state, same pieces.
        std::mt19937 again{static_cast<uint32_t>(iter)};
        EXPECT_EQ(slicing::ExplodeSplit(outline, {0, 0}, again), pieces) << iter;
    }
}

TEST(PointExplosion, PointOutsideOrNoCutsLeavesItWhole) {
    const Polygon square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    std::mt19937 rng(1);
    EXPECT_TRUE(slicing::ExplodeSplit(square, {3, 1}, rng).empty());
    EXPECT_TRUE(slicing::ExplodeSplit(square, {1, 1}, rng, 0).empty());
    // These three points lie on one line, so there is no area to part.
    EXPECT_TRUE(slicing::ExplodeSplit({{0, 0}, {1, 0}, {2, 0}}, {1, 0}, rng).empty());
    EXPECT_GE(slicing::ExplodeSplit(square, {1, 1}, rng, 6).size(), 2u);
}

}  // namespace
