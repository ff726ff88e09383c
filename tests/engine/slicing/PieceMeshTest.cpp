#include "engine/slicing/PieceMesh.hpp"

#include <gtest/gtest.h>

#include "engine/slicing/LinearSplit.hpp"
#include "engine/slicing/SegmentBounds.hpp"

namespace {

using engine::Vec2;
using engine::geometry::Polygon;
namespace geo = engine::geometry;
namespace slicing = engine::slicing;

void ExpectNear(Vec2 a, Vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-5) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5) << what;
}

TEST(PieceMesh, PiecesContinueTheCutPicture) {
    // A 4 x 2 sprite centred on its origin, its picture spread over the whole rect.
    const Polygon sprite = {{-2, -1}, {2, -1}, {2, 1}, {-2, 1}};
    const slicing::UvMap uv = slicing::UvMap::FromRect(geo::BoundsOf(sprite));
    ExpectNear(uv.Apply({-2, -1}), {0, 0}, "min corner");
    ExpectNear(uv.Apply({2, 1}), {1, 1}, "max corner");
    ExpectNear(uv.Apply({0, 0}), {0.5f, 0.5f}, "centre");

    const auto pieces = slicing::LinearSplit(sprite, {-1, -2}, {1.5f, 2});
    ASSERT_EQ(pieces.size(), 2u);
    for (const Polygon& piece : pieces) {
        // Pieces are recentred on their centroid; the shifted map keeps the picture in place.
        const Vec2 c = geo::Centroid(piece);
        Polygon local;
        for (Vec2 p : piece) local.push_back(p - c);
        const slicing::PieceMesh mesh = slicing::BuildPieceMesh(local, uv.Shifted(c));
        ASSERT_EQ(mesh.positions.size(), piece.size());
        ASSERT_EQ(mesh.uvs.size(), piece.size());
        for (size_t i = 0; i < piece.size(); ++i) ExpectNear(mesh.uvs[i], uv.Apply(piece[i]), "piece point");
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        double area = 0;
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            const float a =
                geo::SignedArea({mesh.positions[mesh.indices[t]], mesh.positions[mesh.indices[t + 1]],
                                 mesh.positions[mesh.indices[t + 2]]});
            EXPECT_GT(a, 0);
            area += a;
        }
        EXPECT_NEAR(area, geo::Area(piece), 1e-4);
    }
    EXPECT_TRUE(slicing::BuildPieceMesh({{0, 0}, {1, 0}}, uv).indices.empty());
    // A flat picture rect gives every point the same coordinate rather than a division by zero.
    const slicing::UvMap flat = slicing::UvMap::FromRect({{1, 1}, {1, 3}});
    ExpectNear(flat.Apply({5, 3}), {0, 1}, "flat rect");
}

TEST(SegmentBounds, OverlapOfBoxes) {
    const Polygon square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    EXPECT_TRUE(slicing::SegmentOverlapsBounds({-1, -1}, {3, 3}, square));
    EXPECT_TRUE(slicing::SegmentOverlapsBounds({3, 3}, {1, 1}, square));
    // Only the boxes are compared: this segment misses the square but its box does not.
    EXPECT_TRUE(slicing::SegmentOverlapsBounds({1.5f, 3}, {3, 1.5f}, square));
    EXPECT_FALSE(slicing::SegmentOverlapsBounds({3, -1}, {4, 3}, square));
    EXPECT_FALSE(slicing::SegmentOverlapsBounds({0, 0}, {1, 1}, Polygon{}));
}

}  // namespace
