// The slicing package at the level of scene objects: outlines, cuts of all, piece objects,
// anchoring, hooks, the path tracker and the particle manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/geometry/RandomPolygons.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/PolygonCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/slicing/ParticleManager.hpp"
#include "engine/slicing/PathTracker.hpp"
#include "engine/slicing/Slicer2D.hpp"
#include "engine/slicing/Slicing.hpp"
#include "engine/slicing/SlicingSystem.hpp"
#include "support/EngineTest.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::geometry::Polygon;
namespace geo = engine::geometry;
namespace slicing = engine::slicing;

// A component with a public field and a private counter: pieces copy the one, not the other.
class Marker final : public engine::Component {
  public:
    int value = 0;
    int seen = 0;
};
// Only value is registered here, so a copy made from the registered fields leaves seen at its
// default. The cut test sets 7 and 3 on the original and expects 7 and 0 on each piece.
SHARDFALL_COMPONENT(Marker) {
    type.Field("value", &Marker::value);
}

// Fixture for tests that cut whole scene objects. Target builds something to cut, and Pieces turns
// the result of a cut into pointers that the checks can walk through.
class SlicerTest : public EngineTest {
  protected:
    // Gravity is switched off so that a target stays where it was put while frames run; a test
    // that needs falling turns it on again. The outline is given in local space, so position,
    // rotation, scale and parent all change what a world-space cut meets.
    slicing::Slicer2D& Target(const Polygon& outline, Vec2 pos = {}, float rot = 0,
                              engine::Vec3 scale = {1, 1, 1}, engine::Transform* parent = nullptr) {
        GameObject& o = GameObject::Create("Target", parent);
        o.transform().SetLocalPosition({pos.x, pos.y, 0});
        o.transform().SetLocalRotation(rot);
        o.transform().SetLocalScale(scale);
        auto& body = o.AddComponent<engine::Rigidbody2D>();
        body.gravityScale = 0;
        o.AddComponent<engine::PolygonCollider2D>().paths = {outline};
        return o.AddComponent<slicing::Slicer2D>();
    }

    // The plain pointers returned here do not notice when a piece is destroyed, so they may be
    // used only while the pieces live.
    static std::vector<slicing::Slicer2D*> Pieces(const slicing::SliceResult& r) {
        std::vector<slicing::Slicer2D*> out;
        for (auto& p : r.pieces) out.push_back(p.get());
        return out;
    }
};

// Side 2 around the origin, so the area is 4 and a cut through the middle leaves two halves of 2,
// with centroids 0.5 from the cut.
const Polygon kSquare = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
// A 3 x 3 square with a notch 1 wide and 2 deep, open at the top: area 9 - 2 = 7. Above y = 1 a
// horizontal line crosses two separate arms.
const Polygon kU = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};

// Projects q onto each edge and clamps the position to the edge's ends, so a point beyond a corner
// is measured to that corner. For the centre of kSquare and its bottom edge, t = 2 / 4 = 0.5, the
// nearest point is (0, -1) and the distance is 1. Neighbouring corners must differ, because the
// edge's squared length is the divisor.
float DistanceToEdges(const Polygon& p, Vec2 q) {
    float best = 1e30f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i], e = p[(i + 1) % p.size()] - a;
        const float t = engine::Clamp(Vec2::Dot(q - a, e) / e.SqrLength(), 0, 1);
        best = std::min(best, Vec2::Distance(q, a + e * t));
    }
    return best;
}

// Seeded points of the pieces' box, away from every edge, each inside at most one piece.
bool PiecesOverlap(const std::vector<Polygon>& pieces, std::mt19937& rng) {
    // The box starts from the first piece, so the list must not be empty; the caller checks that
    // before it asks.
    geo::Bounds box = geo::BoundsOf(pieces[0]);
    for (const auto& p : pieces) {
        const geo::Bounds b = geo::BoundsOf(p);
        box = {{std::min(box.min.x, b.min.x), std::min(box.min.y, b.min.y)},
               {std::max(box.max.x, b.max.x), std::max(box.max.y, b.max.y)}};
    }
    // This is sampling, not a proof: an overlap much smaller than the common box can slip between
    // the 400 points. The points come from the caller's generator, so they also advance its
    // sequence.
    for (int k = 0; k < 400; ++k) {
        const Vec2 q{testpoly::Uniform(rng, box.min.x, box.max.x),
                     testpoly::Uniform(rng, box.min.y, box.max.y)};
        int inside = 0;
        bool nearEdge = false;
        for (const auto& p : pieces) {
            nearEdge = nearEdge || DistanceToEdges(p, q) < 1e-3f;
            inside += geo::Contains(p, q) ? 1 : 0;
        }
        // Neighbouring pieces share the cut edge, and rounding could place a point on it inside
        // both. Points closer than 1e-3 to an edge are therefore not counted as evidence.
        if (!nearEdge && inside > 1) return true;
    }
    return false;
}

// Measures in world space, so the object's scale counts: kSquare under scale (2, 1) gives 8, not
// 4.
double WorldAreaSum(const std::vector<slicing::Slicer2D*>& pieces) {
    double sum = 0;
    for (auto* p : pieces) sum += geo::Area(p->WorldOutline());
    return sum;
}

TEST_F(SlicerTest, OutlineComesFromTheCollider) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> add;
        // Compared with the signed area, so the sign tests the winding too: the clockwise polygon
        // must come out counterclockwise to reach +4. The circle is expected as a regular 24-gon,
        // whose area at radius 1 is 12 * sin(15 degrees), about 3.106, rather than pi.
        float area;
    };
    const Case cases[] = {
        {"box with offset",
         [](GameObject& o) {
             auto& b = o.AddComponent<engine::BoxCollider2D>();
             b.size = {2, 3};
             b.offset = {5, 0};
         },
         6.0f},
        {"circle", [](GameObject& o) { o.AddComponent<engine::CircleCollider2D>().radius = 1; },
         12 * std::sin(2 * engine::kPi / 24)},
        {"clockwise polygon",
         [](GameObject& o) {
             o.AddComponent<engine::PolygonCollider2D>().paths = {{{0, 0}, {0, 2}, {2, 2}, {2, 0}}};
         },
         4.0f},
        {"no collider", [](GameObject&) {}, 0.0f},
    };
    for (const auto& c : cases) {
        GameObject& o = GameObject::Create(c.name);
        c.add(o);
        auto& s = o.AddComponent<slicing::Slicer2D>();
        const Polygon outline = s.LocalOutline();
        EXPECT_NEAR(geo::SignedArea(outline), c.area, 1e-4) << c.name;
    }
}

// Cuts a turned, scaled child object once and checks that each piece takes over parent, layer,
// pose, components, velocity and picture from the original.
TEST_F(SlicerTest, LinearCutReplacesTheObjectByPiecesThatCarryItsParts) {
    GameObject& parent = GameObject::Create("Root");
    auto& s = Target(kSquare, {3, 2}, 30, {2, 1, 1}, &parent.transform());
    auto& marker = s.gameObject().AddComponent<Marker>();
    marker.value = 7;
    marker.seen = 3;
    s.GetComponent<engine::Rigidbody2D>()->mass = 4;
    s.GetComponent<engine::Rigidbody2D>()->SetVelocity({1, 0});
    s.gameObject().SetLayer(8);
    // Both the texture map and, below, the world-to-local transform are taken before the cut,
    // because the original is on its way out afterwards and the pieces have origins of their own.
    const slicing::UvMap uv = s.uvMap();
    Frames(1);
    const engine::Affine2 toOriginal = s.transform().WorldToLocal();

    // A Ref turns false once its object is gone, which lets the test ask about the original after
    // its destruction without touching freed memory.
    const engine::Ref<GameObject> original(&s.gameObject());
    // The vertical segment at x = 3 passes through the target's position (3, 2), so it halves the
    // square whatever its rotation.
    const auto results = slicing::Slicing::LinearCutAll({3, -5}, {3, 9}, slicing::kAllSliceLayers);
    ASSERT_EQ(results.size(), 1u);
    const auto pieces = Pieces(results[0]);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(WorldAreaSum(pieces), 8.0, 8e-4);
    for (auto* p : pieces) {
        GameObject& o = p->gameObject();
        EXPECT_EQ(o.parent(), &parent);
        EXPECT_EQ(o.layer(), 8);
        // Rotation and scale are compared as local values, since the piece hangs under the same
        // parent. The position is left out of this comparison because each piece's origin moves to
        // its own centroid.
        EXPECT_FLOAT_EQ(o.transform().localRotation(), 30);
        EXPECT_EQ(o.transform().localScale(), (engine::Vec3{2, 1, 1}));
        // The origin sits on the piece's centroid.
        EXPECT_NEAR(geo::Centroid(p->LocalOutline()).x, 0, 1e-4);
        ASSERT_NE(o.GetComponent<Marker>(), nullptr);
        EXPECT_EQ(o.GetComponent<Marker>()->value, 7);
        EXPECT_EQ(o.GetComponent<Marker>()->seen, 0);
        auto* body = o.GetComponent<engine::Rigidbody2D>();
        ASSERT_NE(body, nullptr);
        // The mass is carried over as it is, not shared out by area: both halves weigh 4.
        EXPECT_FLOAT_EQ(body->mass, 4);
        // Exactly one collider: the piece's own outline must stand in place of the original's
        // collider, not beside a copy of it.
        EXPECT_EQ(o.GetComponents<engine::PolygonCollider2D>().size(), 1u);
        // The picture continues: each mesh point keeps the texture coordinate it had on the whole.
        auto* mf = o.GetComponent<engine::MeshFilter>();
        ASSERT_TRUE(mf && mf->sharedMesh && mf->sharedMesh->IsValid());
        const auto& mesh = *mf->sharedMesh;
        ASSERT_FALSE(mesh.triangles.empty());
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            // The vertex goes from the piece's space to the world and from there into the
            // original's space, where the original map gives the expected coordinate. A wrong
            // shift in the piece's map would show here as a picture that jumps at the cut.
            const Vec2 world = o.transform().TransformPoint(mesh.vertices[i].xy());
            const Vec2 want = uv.Apply(toOriginal.Apply(world));
            EXPECT_NEAR(mesh.uv[i].x, want.x, 1e-4);
            EXPECT_NEAR(mesh.uv[i].y, want.y, 1e-4);
        }
    }
    // Already cut this frame: a second segment leaves it alone.
    EXPECT_TRUE(slicing::Slicing::LinearCutAll({2, -5}, {2.5f, 9}, 1 << 1).empty());
    // The original outlives the cut call and is gone after this frame. The pieces must still move
    // at the velocity of 1 that was set on it.
    Frames(1);
    EXPECT_FALSE(original);
    for (auto* p : pieces) EXPECT_NEAR(p->GetComponent<engine::Rigidbody2D>()->velocity().x, 1, 1e-3);
}

// Each row is one segment against one outline, with the number of pieces expected; 0 stands for no
// cut at all. Touching is not cutting: the segment from (-2, 0) to (0, 2) meets kSquare only at
// its corner (-1, 1), and the one at x = -1 runs along a side. At y = 2 the U falls into two arm
// tips of area 1 and a body of area 5.
TEST_F(SlicerTest, OnlySegmentsFromOutsideToOutsideCutAndConcaveOutlinesGiveAllTheirPieces) {
    struct Case {
        const char* name;
        Polygon outline;
        Vec2 a, b;
        std::size_t pieces;
    };
    const Case cases[] = {
        {"through", kSquare, {0, -3}, {0, 3}, 2},
        {"ends inside", kSquare, {0, -3}, {0, 0.5f}, 0},
        {"starts inside", kSquare, {0, 0}, {0, 3}, 0},
        {"misses", kSquare, {3, -3}, {3, 3}, 0},
        {"along an edge", kSquare, {-1, -3}, {-1, 3}, 0},
        {"through a corner", kSquare, {-2, 0}, {0, 2}, 0},
        {"diagonal through two corners", kSquare, {-2, -2}, {2, 2}, 2},
        {"both arms of a U", kU, {-1, 2}, {4, 2}, 3},
    };
    for (const auto& c : cases) {
        auto& s = Target(c.outline);
        const auto results = slicing::Slicing::LinearCutAll(c.a, c.b, slicing::kAllSliceLayers);
        const std::size_t n = results.empty() ? 0 : results[0].pieces.size();
        EXPECT_EQ(n, c.pieces) << c.name;
        if (!results.empty()) {
            EXPECT_NEAR(WorldAreaSum(Pieces(results[0])), geo::Area(c.outline), 1e-4) << c.name;
        }
        engine::Destroy(&s.gameObject());
        // A cut goes through all cuttable objects in the scene, so leftovers of this row would
        // turn up in the next row's results. The target itself is still there when nothing was
        // cut, otherwise its pieces are.
        for (auto* all : slicing::Slicer2D::All()) engine::Destroy(&all->gameObject());
        Frames(1);
    }
}

// All three squares lie on the segment's way, at x = 0, 3 and 6, so only the layer, the enabled
// switch and the active flag can keep one out. Bit 1 of the mask does not select layer 2, which is
// why the first call finds nothing.
TEST_F(SlicerTest, LayerSelectionSwitchAndInactiveObjectsAreRespected) {
    auto& onTwo = Target(kSquare, {0, 0});
    onTwo.sliceLayer = 2;
    auto& off = Target(kSquare, {3, 0});
    off.SetEnabled(false);
    auto& hidden = Target(kSquare, {6, 0});
    hidden.gameObject().SetActive(false);
    EXPECT_TRUE(slicing::Slicing::LinearCutAll({-5, 0.1f}, {9, 0.2f}, 1 << 1).empty());
    const auto results = slicing::Slicing::LinearCutAll({-5, 0.1f}, {9, 0.2f}, slicing::kAllSliceLayers);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].original.get(), &onTwo.gameObject());
}

// Random simple outlines, convex and concave, under random poses, cut by random segments.
TEST_F(SlicerTest, PiecesConserveAreaDoNotOverlapAndRepeat) {
    // One generator supplies the shapes, poses, segments and overlap samples, so a single
    // differing result in the second run would also shift everything drawn after it.
    auto run = [this](std::uint32_t seed, std::vector<std::vector<Polygon>>& out) {
        std::mt19937 rng(seed);
        for (int i = 0; i < testpoly::Soak(60); ++i) {
            const bool concave = i % 2 == 1;
            // Gives 5 to 32 corners, with convex and concave outlines taking turns.
            const Polygon outline = testpoly::RandomPolygon(rng, 5 + int(rng() % 28), concave);
            GameObject& o = GameObject::Create("T");
            o.transform().SetLocalPosition({testpoly::Uniform(rng, -3, 3), testpoly::Uniform(rng, -3, 3), 0});
            o.transform().SetLocalRotation(testpoly::Uniform(rng, 0, 360));
            const float sc = testpoly::Uniform(rng, 0.5f, 2);
            o.transform().SetLocalScale({sc, sc * testpoly::Uniform(rng, 0.5f, 1.5f), 1});
            o.AddComponent<engine::PolygonCollider2D>().paths = {outline};
            auto& s = o.AddComponent<slicing::Slicer2D>();
            // Measured before the cut, while the whole outline is still there to compare with.
            const double whole = geo::Area(s.WorldOutline());
            const float angle = testpoly::Uniform(rng, 0, 2 * engine::kPi);
            const Vec2 mid =
                o.transform().TransformPoint({testpoly::Uniform(rng, -1, 1), testpoly::Uniform(rng, -1, 1)});
            // Both ends lie 20 units from a point close to the object's origin, because a segment
            // that starts or ends inside an outline does not cut it.
            const Vec2 d{std::cos(angle) * 20, std::sin(angle) * 20};
            const auto results = slicing::Slicing::LinearCutAll(mid - d, mid + d, slicing::kAllSliceLayers);
            std::vector<Polygon> world;
            if (!results.empty())
                for (auto& p : results[0].pieces) world.push_back(p->WorldOutline());
            if (!world.empty()) {
                double sum = 0;
                for (const auto& p : world) {
                    EXPECT_TRUE(geo::IsSimple(p)) << "seed " << seed << " shape " << i;
                    EXPECT_GT(geo::Area(p), 0);
                    sum += geo::Area(p);
                }
                // The allowance has a relative and a fixed part, so that small shapes are not held
                // to a tolerance below float rounding.
                EXPECT_NEAR(sum, whole, 1e-4 * whole + 1e-4) << "seed " << seed << " shape " << i;
                EXPECT_FALSE(PiecesOverlap(world, rng)) << "seed " << seed << " shape " << i;
            }
            // Shapes that were not cut add an empty entry. That keeps both runs aligned shape by
            // shape and lets the count at the end relate real cuts to all attempts.
            out.push_back(std::move(world));
            Frames(1);
            for (auto* all : slicing::Slicer2D::All()) engine::Destroy(&all->gameObject());
            Frames(1);
        }
    };
    std::vector<std::vector<Polygon>> first, second;
    run(11, first);
    run(11, second);
    // Compared exactly, without a tolerance: the same seed must give the same points in the same
    // order.
    EXPECT_EQ(first, second);
    std::size_t cut = 0;
    for (auto& w : first) cut += w.empty() ? 0 : 1;
    EXPECT_GT(cut, first.size() / 2);  // the property must be about real cuts
}

// The pin covers x from -1.25 to -0.75 and so overlaps the left side of the square. After the cut
// at x = 0 only the left half still reaches it; the right half must turn dynamic and fall.
TEST_F(SlicerTest, AnchoredPiecesStayHeldWhileTheyOverlapAnAnchorAndFallOtherwise) {
    GameObject& holder = GameObject::Create("Holder");
    auto& pin = holder.AddComponent<engine::BoxCollider2D>();
    pin.isTrigger = true;
    holder.transform().SetLocalPosition({-1, 0, 0});
    pin.size = {0.5f, 0.5f};
    GameObject& root = GameObject::Create("Root");
    auto& s = Target(kSquare, {}, 0, {1, 1, 1}, &root.transform());
    s.anchors = true;
    s.anchorColliders = {&pin};
    // Target switches gravity off, and without this line the freed half would hang in the air like
    // the held one.
    s.GetComponent<engine::Rigidbody2D>()->gravityScale = 1;
    int freed = 0;
    // The hook writes to a local of this test, which works because the hooks go away with the
    // engine and are not called after the test has ended.
    slicing::SlicingSystem::Get().hooks().onFreed = [&](slicing::Slicer2D&) { ++freed; };
    Frames(1);
    EXPECT_TRUE(s.held());
    EXPECT_EQ(s.GetComponent<engine::Rigidbody2D>()->bodyType, engine::RigidbodyType2D::Static);

    const auto results = slicing::Slicing::LinearCutAll({0, -3}, {0, 3}, slicing::kAllSliceLayers);
    ASSERT_EQ(results.size(), 1u);
    slicing::Slicer2D* left = nullptr;
    slicing::Slicer2D* right = nullptr;
    // The conditional yields the variable itself, so the assignment fills left or right. Piece
    // origins sit on the centroids, at x = -0.5 and 0.5, which makes the sign enough to tell them
    // apart.
    for (auto* p : Pieces(results[0])) (p->transform().position().x < 0 ? left : right) = p;
    ASSERT_TRUE(left && right);
    EXPECT_TRUE(left->held());
    EXPECT_TRUE(left->anchors);
    EXPECT_EQ(left->GetComponent<engine::Rigidbody2D>()->bodyType, engine::RigidbodyType2D::Static);
    EXPECT_FALSE(right->held());
    EXPECT_FALSE(right->anchors);
    EXPECT_EQ(right->GetComponent<engine::Rigidbody2D>()->bodyType, engine::RigidbodyType2D::Dynamic);
    // Only the right half counts as freed; the half that stays held must not be reported.
    EXPECT_EQ(freed, 1);
    Frames(30);
    EXPECT_NEAR(left->transform().position().y, 0, 1e-4);
    EXPECT_LT(right->transform().position().y, -0.1f);
}

// A piece found held when it is made is not judged again at its Start unless something the check
// reads has changed in between: each change here must still free it.
TEST_F(SlicerTest, AnchorChangesBetweenTheCutAndThePiecesStartAreJudgedAgain) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas in the table capture nothing and get
        // the pin and the piece passed in.
        void (*change)(engine::BoxCollider2D& pin, slicing::Slicer2D& piece);
        bool held;
    };
    const Case cases[] = {
        {"nothing", [](engine::BoxCollider2D&, slicing::Slicer2D&) {}, true},
        {"anchor moved",
         [](engine::BoxCollider2D& pin, slicing::Slicer2D&) {
             // The left piece spans x from -1 to 0. The moved pin covers -5.25 to -4.75 and no
             // longer meets it.
             pin.transform().SetLocalPosition({-5, 0, 0});
         },
         false},
        {"anchor shrunk and shifted",
         [](engine::BoxCollider2D& pin, slicing::Slicer2D&) {
             // With the holder at x = -1 and the offset of -3, the pin now covers only -4.05 to
             // -3.95. The holder's transform stays as it was, so a check that watched transforms
             // alone would miss this change.
             pin.size = {0.1f, 0.1f};
             pin.offset = {-3, 0};
         },
         false},
        {"anchor switched off", [](engine::BoxCollider2D& pin, slicing::Slicer2D&) { pin.SetEnabled(false); },
         false},
        {"anchor list emptied",
         [](engine::BoxCollider2D&, slicing::Slicer2D& piece) { piece.anchorColliders.clear(); }, false},
        {"piece moved",
         [](engine::BoxCollider2D&, slicing::Slicer2D& piece) {
             // Here the pin stays and the piece leaves: it now spans x from 3.5 to 4.5.
             piece.transform().SetLocalPosition({4, 0, 0});
         },
         false},
    };
    for (const Case& c : cases) {
        GameObject& holder = GameObject::Create("Holder");
        auto& pin = holder.AddComponent<engine::BoxCollider2D>();
        pin.isTrigger = true;
        holder.transform().SetLocalPosition({-1, 0, 0});
        pin.size = {0.5f, 0.5f};
        auto& s = Target(kSquare);
        s.anchors = true;
        s.anchorColliders = {&pin};
        // The target is held only once it has been through a frame, and the cut must start from a
        // held object.
        Frames(1);
        ASSERT_TRUE(s.held()) << c.name;
        const auto results = slicing::Slicing::LinearCutAll({0, -3}, {0, 3}, slicing::kAllSliceLayers);
        ASSERT_EQ(results.size(), 1u) << c.name;
        slicing::Slicer2D* left = nullptr;
        for (auto* p : Pieces(results[0]))
            if (p->transform().position().x < 0) left = p;
        ASSERT_TRUE(left && left->held()) << c.name;
        // The change falls after the piece was judged at its making and before the next frame, in
        // which its Start runs.
        c.change(pin, *left);
        Frames(1);
        EXPECT_EQ(left->held(), c.held) << c.name;
        EXPECT_EQ(left->GetComponent<engine::Rigidbody2D>()->bodyType,
                  c.held ? engine::RigidbodyType2D::Static : engine::RigidbodyType2D::Dynamic)
            << c.name;
        for (auto* p : Pieces(results[0])) engine::Destroy(&p->gameObject());
        engine::Destroy(&holder);
        Frames(1);
    }
}

// Uses all the hooks of a cut together: one refuses an object, one filters the copied components,
// and two report pieces and cut edges. Both squares lie on the segment, so the refusal alone
// decides that just one is cut.
TEST_F(SlicerTest, HooksRefuseCutsLeaveOutComponentsAndSeeEveryPiece) {
    auto& kept = Target(kSquare, {0, 0});
    kept.dontSlice = true;
    auto& cut = Target(kSquare, {3, 0});
    cut.gameObject().AddComponent<Marker>();
    auto& hooks = slicing::SlicingSystem::Get().hooks();
    // Returning true refuses the cut, whereas in copyComponent below true means that the component
    // is copied.
    hooks.refuseCut = [](slicing::Slicer2D& s, Vec2, Vec2) { return s.dontSlice; };
    hooks.copyComponent = [](const engine::Component& c) { return c.TypeName() != "Marker"; };
    int pieces = 0, edges = 0;
    hooks.onPiece = [&](slicing::Slicer2D& piece, slicing::Slicer2D& original) {
        EXPECT_EQ(&original, &cut);
        EXPECT_EQ(piece.GetComponent<Marker>(), nullptr);
        ++pieces;
    };
    // The edge is the part of the segment inside the outline, not the whole segment: for the
    // square around x = 3 the span from -5 to 5 shrinks to 2 to 4, in the direction of the cut.
    hooks.onSliceEdge = [&](Vec2 from, Vec2 to) {
        EXPECT_NEAR(from.x, 2, 1e-4);
        EXPECT_NEAR(to.x, 4, 1e-4);
        ++edges;
    };
    const auto results = slicing::Slicing::LinearCutAll({-5, 0.1f}, {5, 0.1f}, slicing::kAllSliceLayers);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].original.get(), &cut.gameObject());
    EXPECT_EQ(pieces, 2);
    EXPECT_EQ(edges, 1);
    EXPECT_FALSE(kept.wasCut());
}

// The point lies inside the first square; the second spans x from 4 to 6 and must stay untouched.
// No area may be lost beyond the tolerance.
TEST_F(SlicerTest, ExplosionShattersOnlyWhatContainsThePoint) {
    auto& hit = Target(kSquare, {0, 0});
    auto& far = Target(kSquare, {5, 0});
    std::mt19937 rng(3);
    const auto results = slicing::Slicing::ExplodeAll({0.1f, 0.2f}, slicing::kAllSliceLayers, rng);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].original.get(), &hit.gameObject());
    EXPECT_GE(results[0].pieces.size(), 3u);
    EXPECT_NEAR(WorldAreaSum(Pieces(results[0])), 4.0, 4e-4);
    EXPECT_FALSE(far.wasCut());
}

// Feeds the tracker one position at a time. The points from outside to inside only gather in a
// path; the cut comes with the update that leaves the square at x = 3, and the finished path is
// then dropped.
TEST_F(SlicerTest, PathTrackerCutsWhatThePointHasFullyCrossed) {
    auto& s = Target(kSquare);
    slicing::PathTracker tracker;
    EXPECT_TRUE(tracker.Update({-3, 0.1f}).empty());
    EXPECT_TRUE(tracker.Update({-0.5f, 0.1f}).empty());
    EXPECT_TRUE(tracker.Update({0.5f, 0.2f}).empty());
    ASSERT_EQ(tracker.paths().size(), 1u);
    EXPECT_EQ(tracker.paths()[0].size(), 3u);
    EXPECT_FALSE(s.wasCut());
    const auto results = tracker.Update({3, 0.2f});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].pieces.size(), 2u);
    EXPECT_TRUE(tracker.paths().empty());

    // Coming to rest inside cuts nothing.
    auto& other = Target(kSquare, {0, 5});
    // Starts afresh, so that the next path begins at (-3, 5) and is not joined to the last point
    // of the first one.
    tracker.Clear();
    tracker.Update({-3, 5});
    tracker.Update({0, 5});
    tracker.Update({0.1f, 5});
    EXPECT_FALSE(other.wasCut());
}

// A rotation of 90 sends the particle straight up, so y grows by about its speed in one frame
// while x stays 0. It shrinks as it goes, and the manager, which owns it, has removed it by the
// end of the later 120 frames.
TEST_F(SlicerTest, ParticlesDriftShrinkAndGo) {
    GameObject& o = GameObject::Create("Sparks");
    auto& manager = o.AddComponent<slicing::ParticleManager>();
    EXPECT_EQ(slicing::ParticleManager::Get(), &manager);
    auto p = std::make_unique<slicing::Particle>();
    p->rotation = 90;
    p->speed = 0.025f;
    p->scale = {10, 10};
    manager.Add(std::move(p));
    Frames(1);
    ASSERT_EQ(manager.particles().size(), 1u);
    EXPECT_GT(manager.particles()[0]->position.y, 0.02f);
    EXPECT_NEAR(manager.particles()[0]->position.x, 0, 1e-6);
    EXPECT_LT(manager.particles()[0]->scale.y, 10);
    Frames(120);
    EXPECT_TRUE(manager.particles().empty());
}

}  // namespace

namespace {

// The covering box may be larger than the outline's own box but must not be smaller on any side,
// or a cut that relies on it could skip an object it reaches.
TEST_F(SlicerTest, CoveringBoxHoldsTheWorldOutlineUnderEveryPose) {
    std::mt19937 rng(9);
    GameObject& parent = GameObject::Create("parent");
    GameObject& o = GameObject::Create("shape", &parent.transform());
    auto& s = o.AddComponent<slicing::Slicer2D>();
    geo::Bounds box;
    EXPECT_FALSE(s.CoveringWorldBounds(box)) << "no collider, no outline";

    struct Shape {
        const char* name;
        std::function<void(GameObject&)> add;
    };
    const Shape shapes[] = {
        {"concave polygon, offset",
         [](GameObject& g) {
             auto& p = g.AddComponent<engine::PolygonCollider2D>();
             p.paths = {kU};
             p.offset = {0.5f, -2};
         }},
        {"box",
         [](GameObject& g) {
             g.AddComponent<engine::BoxCollider2D>().size = {3, 0.5f};
         }},
        {"circle", [](GameObject& g) { g.AddComponent<engine::CircleCollider2D>().radius = 1.5f; }},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        shape.add(o);
        for (int k = 0; k < 200; ++k) {
            // Every fourth round goes far from the origin, where floats are coarse: near 3000
            // neighbouring values are about 0.00024 apart. The comparisons below have no
            // tolerance, so the box must allow for that rounding.
            const float far = k % 4 == 0 ? 3000.0f : 8.0f;
            parent.transform().SetLocalPosition(
                {testpoly::Uniform(rng, -far, far), testpoly::Uniform(rng, -far, far), 0});
            parent.transform().SetLocalRotation(testpoly::Uniform(rng, 0, 360));
            // The parent may be mirrored in x and the child is always mirrored in y; uneven scales
            // with rotations between them also skew the shape.
            parent.transform().SetLocalScale(
                {testpoly::Uniform(rng, -2, 2), testpoly::Uniform(rng, 0.2f, 2), 1});
            o.transform().SetLocalPosition({testpoly::Uniform(rng, -3, 3), testpoly::Uniform(rng, -3, 3), 0});
            o.transform().SetLocalRotation(testpoly::Uniform(rng, 0, 360));
            o.transform().SetLocalScale(
                {testpoly::Uniform(rng, 0.1f, 3), testpoly::Uniform(rng, -3, -0.1f), 1});
            const geo::Bounds outline = geo::BoundsOf(s.WorldOutline());
            ASSERT_TRUE(s.CoveringWorldBounds(box));
            ASSERT_LE(box.min.x, outline.min.x);
            ASSERT_LE(box.min.y, outline.min.y);
            ASSERT_GE(box.max.x, outline.max.x);
            ASSERT_GE(box.max.y, outline.max.y);
        }
        // The next shape must be the object's only collider, and the frame after this loop lets
        // the removal take effect.
        for (const auto& c : o.GetComponents<engine::Collider2D>()) engine::Destroy(c);
        Frames(1);
    }
}

TEST_F(SlicerTest, ACutVisitsWhatTheSegmentReachesInCreationOrderWhereverItNowIs) {
    std::vector<slicing::Slicer2D*> seen;
    // Returns false, so it refuses nothing; it serves to record which objects a cut asks about and
    // in what order.
    slicing::SlicingSystem::Get().hooks().refuseCut = [&](slicing::Slicer2D& s, Vec2, Vec2) {
        seen.push_back(&s);
        return false;
    };
    auto& moved = Target(kSquare, {0, 10});
    auto& far = Target(kSquare, {0, -10});
    auto& near = Target(kSquare, {5, 0});
    auto& below = Target(kSquare, {-5, 0.5f});
    Frames(1);
    // The square moves from y = 10 onto the segment with no frame in between, so a position
    // remembered from the last frame would leave it out.
    moved.transform().SetPosition(Vec2{-2, 0});  // moved by code since its last frame
    const auto results = slicing::Slicing::LinearCutAll({-8, 0}, {8, 0}, slicing::kAllSliceLayers);
    // Creation order differs from the order along the segment, which would be below, moved, near.
    // The square at y = -10 is not even asked about.
    EXPECT_EQ(seen, (std::vector<slicing::Slicer2D*>{&moved, &near, &below}));
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].original.get(), &moved.gameObject());
    EXPECT_FALSE(far.wasCut());

    // A segment that misses every box asks about nothing.
    seen.clear();
    EXPECT_TRUE(slicing::Slicing::LinearCutAll({-8, 5}, {8, 6}, slicing::kAllSliceLayers).empty());
    EXPECT_TRUE(seen.empty());
}

// The hooks and the list belong to one engine: the next one starts without either.
TEST(SlicingSystem, HooksAndCuttablesLiveAndDieWithTheirEngine) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    {
        // The inner scope ends the first engine before the second is built, so anything left over
        // would have to come from outside the engine.
        engine::Engine first;
        slicing::SlicingSystem::Get().hooks().onStart = [](slicing::Slicer2D&) {};
        std::vector<slicing::Slicer2D*> made;
        for (int i = 0; i < 5; ++i)
            made.push_back(&GameObject::Create("s").AddComponent<slicing::Slicer2D>());
        engine::Destroy(&made[1]->gameObject());
        engine::Destroy(&made[3]->gameObject());
        first.Frame();
        // Removing from the middle keeps the others in creation order, and the object added next
        // goes to the end. Cuts visit objects in that order.
        EXPECT_EQ(slicing::Slicer2D::All(), (std::vector<slicing::Slicer2D*>{made[0], made[2], made[4]}));
        made.push_back(&GameObject::Create("s").AddComponent<slicing::Slicer2D>());
        EXPECT_EQ(slicing::Slicer2D::All().back(), made.back());
    }
    engine::Engine second;
    EXPECT_FALSE(slicing::SlicingSystem::Get().hooks().onStart);
    EXPECT_TRUE(slicing::Slicer2D::All().empty());
}

}  // namespace
