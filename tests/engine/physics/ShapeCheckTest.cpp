#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "PhysicsTestSupport.hpp"
#include "engine/geometry/Polygon.hpp"
#include "engine/geometry/RandomPolygons.hpp"
#include "engine/physics/ShapeCheck.hpp"

using namespace engine;

namespace {

// Each of these would end the process inside b2PolygonShape::Set, or give it a shape it quietly changes.
TEST(ShapeCheck, RejectsOutlinesBox2DCannotTake) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<Vec2> points;
    };
    const Case cases[] = {
        {"two points", {{0, 0}, {1, 0}}},
        {"welded to two", {{0, 0}, {1, 0}, {1.002f, 0.002f}}},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"sliver", {{0, 0}, {5, 0}, {5, 0.003f}, {0, 0.003f}}},
        {"nine corners",
         {{1, 0},
          {0.766f, 0.643f},
          {0.174f, 0.985f},
          {-0.5f, 0.866f},
          {-0.94f, 0.342f},
          {-0.94f, -0.342f},
          {-0.5f, -0.866f},
          {0.174f, -0.985f},
          {0.766f, -0.643f}}},
        {"concave", {{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}}},
        {"not a number", {{0, 0}, {1, 0}, {nan, 1}}},
        {"zero scale", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(SafeConvexPolygon(c.points, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

TEST(ShapeCheck, AcceptsConvexOutlinesInEitherWindingAndDropsWeldsAndCollinearPoints) {
    auto cw = SafeConvexPolygon({{0, 0}, {0, 1}, {0.5f, 1}, {1, 1}, {1, 0}, {1.001f, 0}});
    ASSERT_TRUE(cw);
    EXPECT_EQ(cw->size(), 4u);
    float twiceArea = 0;
    for (std::size_t i = 0; i < cw->size(); ++i)
        twiceArea += Vec2::Cross((*cw)[i], (*cw)[(i + 1) % cw->size()]);
    EXPECT_NEAR(twiceArea, 2, 1e-3f);                                  // counter-clockwise, unit square
    EXPECT_TRUE(SafeConvexPolygon({{0, 0}, {0.02f, 0}, {0, 0.02f}}));  // small is fine, thin is not
    // The filling form starts from an empty hull whatever the list held, and agrees with the other.
    std::vector<Vec2> hull(9, Vec2{7, 7});
    ASSERT_TRUE(SafeConvexPolygon({{0, 0}, {0, 1}, {0.5f, 1}, {1, 1}, {1, 0}, {1.001f, 0}}, hull));
    EXPECT_EQ(hull, *cw);
    EXPECT_FALSE(SafeConvexPolygon({{0, 0}, {5, 0}, {5, 0.003f}, {0, 0.003f}}, hull));
    EXPECT_FALSE(SafeCircleRadius(0));
    EXPECT_FALSE(SafeCircleRadius(std::numeric_limits<float>::infinity()));
    EXPECT_TRUE(SafeCircleRadius(0.05f));
}

class PolygonColliders : public physics_test::PhysicsTest {};

// Pieces from a cut can be anything: the collider keeps what it can and says what it dropped.
TEST_F(PolygonColliders, DegeneratePathsAreSkippedWithALogLineNeverACrash) {
    auto& o = Object("Piece", {0, 0});
    auto& poly = o.AddComponent<PolygonCollider2D>();
    poly.paths = {
        {{0, 0}, {2, 0}, {2, 2}, {0, 2}},            // fine
        {{5, 0}, {9, 0}, {9, 0.002f}, {5, 0.002f}},  // sliver
        {{0, 5}, {1, 5}},                            // two points
        {{0, 8}, {4, 8}, {4, 12}, {2, 9}, {0, 12}},  // concave: split
        {{20, 0}, {22, 2}, {22, 0}, {20, 2}},        // bow tie: whatever is safe of it
    };
    o.AddComponent<Rigidbody2D>();
    Frames(2);
    EXPECT_GE(poly.shapeCount(), 3);  // the square and at least two pieces of the concave one
    EXPECT_TRUE(log_.Contains("PolygonCollider2D on \"Piece\": skipped path 1"));
    EXPECT_TRUE(log_.Contains("PolygonCollider2D on \"Piece\": skipped path 2"));
    EXPECT_TRUE(poly.OverlapPoint({3.8f, 11}));  // in the concave outline's right arm
    EXPECT_FALSE(poly.OverlapPoint({2, 11}));    // in its notch

    // Scaled to nothing, every piece is a sliver: all skipped, still no crash.
    o.transform().SetLocalScale({1e-4f, 1e-4f, 1});
    Frames(2);
    EXPECT_EQ(poly.shapeCount(), 0);
    o.transform().SetLocalScale({1, 1, 1});
    Frames(1);
    EXPECT_GE(poly.shapeCount(), 3);
}

TEST_F(PolygonColliders, BoxAndCircleFollowScale) {
    auto& box = Wall("Box", {0, 0}, {2, 1});
    box.offset = {1, 0};
    box.transform().SetLocalScale({2, 3, 1});
    auto& circle = Object("Circle", {10, 0}).AddComponent<CircleCollider2D>();
    circle.radius = 1;
    circle.transform().SetLocalScale({2, 3, 1});
    EXPECT_TRUE(box.OverlapPoint({3.9f, 1.4f}));  // offset and size scaled: x in [0, 4], y in [-1.5, 1.5]
    EXPECT_FALSE(box.OverlapPoint({-0.1f, 0}));
    EXPECT_TRUE(circle.OverlapPoint({12.9f, 0}));  // radius times the larger scale
    EXPECT_FALSE(circle.OverlapPoint({13.1f, 0}));
}

TEST_F(PolygonColliders, HandedOverPartsAreUsedUntilThePathChanges) {
    const std::vector<Vec2> ell = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    auto& o = Object("Piece", {0, 0});
    auto& poly = o.AddComponent<PolygonCollider2D>();
    poly.SetPath(0, ell, geometry::Decompose(ell).parts);
    Frames(1);
    EXPECT_EQ(poly.shapeCount(), 2);
    EXPECT_TRUE(poly.OverlapPoint({2.5f, 0.5f}));
    EXPECT_FALSE(poly.OverlapPoint({2, 2}));
    // A path written afterwards, even through the field, is decomposed afresh: the old parts
    // would put fixtures where the new outline has none.
    const std::vector<Vec2> other = {{0, 0}, {1, 0}, {1, 3}, {3, 3}, {3, 4}, {0, 4}};
    poly.paths[0] = other;
    Frames(1);
    EXPECT_EQ(poly.shapeCount(), 2);
    for (float x = 0.25f; x < 3; x += 0.5f)
        for (float y = 0.25f; y < 4; y += 0.5f)
            EXPECT_EQ(poly.OverlapPoint({x, y}), geometry::Contains(other, {x, y})) << x << ", " << y;
}

TEST_F(PolygonColliders, ManyPartsGiveTheOutlinesCentreOfMass) {
    // A comb far from its object's origin: a push through its centroid must not turn it, which
    // holds only if every fixture counts towards the mass.
    std::vector<Vec2> comb = {{0, 0}, {7, 0}};
    for (int t = 6; t >= 0; --t) {
        const float x0 = float(t), x1 = x0 + 0.5f;
        comb.insert(comb.end(), {{x1, 0.5f}, {x1, 2.5f}, {x0, 2.5f}, {x0, 0.5f}});
    }
    for (Vec2& p : comb) p += {4, 4};
    auto& o = Object("Comb", {0, 0});
    auto& poly = o.AddComponent<PolygonCollider2D>();
    poly.paths = {comb};
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.angularDrag = 0;
    Frames(1);
    ASSERT_GT(poly.shapeCount(), 4);
    rb.AddForceAtPosition({0, 30}, geometry::Centroid(comb), ForceMode2D::Impulse);
    Frames(1);
    EXPECT_GT(rb.velocity().y, 1);
    EXPECT_NEAR(rb.angularVelocity(), 0, 1e-2f);
}

// Fixtures are filled from our checked hulls without b2PolygonShape::Set; debug builds compare
// every one with what Set makes of the same points and stop on the first bit that differs. Random
// outlines at random turns, scales and mirrorings, down to slivers near the weld, go through it.
TEST_F(PolygonColliders, FixturesFromCheckedHullsAreWhatBox2DWouldMake) {
    std::mt19937 rng(1234);
    int shapes = 0;
    for (int round = 0; round < 4; ++round) {
        std::vector<GameObject*> made;
        for (int i = 0; i < 100; ++i) {
            auto& o = Object("Piece", {testpoly::Uniform(rng, -50, 50), testpoly::Uniform(rng, -50, 50)});
            o.transform().SetLocalRotation(testpoly::Uniform(rng, 0, 360));
            const float scale = std::pow(10.0f, testpoly::Uniform(rng, -2.3f, 1));
            o.transform().SetLocalScale(
                {i % 5 == 0 ? -scale : scale, scale * testpoly::Uniform(rng, 0.5f, 2), 1});
            const int n = 3 + int(rng() % 14);
            o.AddComponent<PolygonCollider2D>().paths = {testpoly::RandomPolygon(rng, n, i % 2 == 1)};
            o.AddComponent<Rigidbody2D>();
            made.push_back(&o);
        }
        Frames(1);
        for (GameObject* o : made) {
            shapes += o->GetComponent<PolygonCollider2D>()->shapeCount();
            Destroy(o);
        }
        Frames(1);
    }
    EXPECT_GT(shapes, 600);
}

}  // namespace
