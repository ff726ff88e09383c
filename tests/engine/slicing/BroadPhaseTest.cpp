// The cut broad phase against a plain scan: whatever happens to the pieces between two queries,
// the tree must hand back exactly the slicers a scan of every covering box accepts, in creation
// order. A move, reshape or switch it is not told of shows up here as a missing candidate.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/PolygonCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/slicing/SegmentBounds.hpp"
#include "engine/slicing/Slicer2D.hpp"
#include "engine/slicing/Slicing.hpp"
#include "engine/slicing/SlicingSystem.hpp"
#include "support/EngineTest.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
namespace geo = engine::geometry;
namespace slicing = engine::slicing;

// The reference answer, worked out with no stored state. `box` is one scratch variable that
// CoveringWorldBounds fills, so Overlaps must stay last in the && chain: a slicer whose covering
// box call fails is left out before a stale box from the previous slicer can be tested.
std::vector<slicing::Slicer2D*> Scan(const geo::Bounds& reach, int layers) {
    std::vector<slicing::Slicer2D*> out;
    geo::Bounds box;
    for (slicing::Slicer2D* s : slicing::Slicer2D::All())
        if (slicing::InSliceLayers(layers, s->sliceLayer) && s->IsCuttable() && s->CoveringWorldBounds(box) &&
            reach.Overlaps(box))
            out.push_back(s);
    return out;
}

class BroadPhaseTest : public EngineTest {
  public:  // the scenarios below drive the fixture
    // Every test starts from this fixed seed, so a failure repeats. Set-up, scenarios and queries
    // all draw from this one sequence, so an added or removed draw changes everything that comes
    // after it.
    std::mt19937 rng{2024};

    void Step() { Frames(1); }

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    // n must be at least 1: with 0, n - 1 wraps to the largest size_t and the index lands far
    // outside the container.
    std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); }

    // Small pieces of every collider kind, some under a few moving parents.
    GameObject& Piece(engine::Transform* parent) {
        GameObject& o = GameObject::Create("piece", parent);
        o.transform().SetLocalPosition({Uniform(-8, 8), Uniform(-8, 8), 0});
        o.transform().SetLocalRotation(Uniform(0, 360));
        switch (Pick(3)) {
            case 0: {
                const float r = Uniform(0.2f, 0.8f);
                o.AddComponent<engine::PolygonCollider2D>().SetPath(0, {{-r, -r}, {r, -r}, {0, r}});
                break;
            }
            case 1:
                o.AddComponent<engine::BoxCollider2D>().size = {Uniform(0.2f, 1), Uniform(0.2f, 1)};
                break;
            default:
                o.AddComponent<engine::CircleCollider2D>().radius = Uniform(0.1f, 0.6f);
                break;
        }
        auto& s = o.AddComponent<slicing::Slicer2D>();
        // Layers 0 to 2, the same range from which ExpectAgrees builds its single-layer masks 1, 2
        // and 4.
        s.sliceLayer = int(Pick(3));
        return o;
    }

    // Needs at least one root when pieces are asked for, because about half of them pick a root as
    // parent and the rest have none. The closing frame runs before the first query.
    void Build(int roots, int pieces) {
        for (int i = 0; i < roots; ++i) roots_.push_back(&GameObject::Create("root" + std::to_string(i)));
        for (int i = 0; i < pieces; ++i)
            objects_.push_back(&Piece(Pick(2) ? &roots_[Pick(roots_.size())]->transform() : nullptr));
        Frames(1);
    }

    // Draws with repetition, so one scenario may change the same piece twice and even switch it
    // back. The list must hold live objects only, as the pointer is dereferenced here.
    GameObject& AnyPiece() { return *objects_[Pick(objects_.size())]; }

    // Random segments, points and layer selections: the tree's answer is the scan's.
    void ExpectAgrees(const std::string& when) {
        for (int k = 0; k < 40; ++k) {
            // Reaches past the -8 to 8 square in which pieces are placed, so some queries fall at
            // its rim or outside it.
            const Vec2 a{Uniform(-12, 12), Uniform(-12, 12)};
            // Every fourth query is a single point, which gives a segment of no length; k = 0, 12,
            // 24 and 36 also ask for all layers.
            const Vec2 b = k % 4 == 0 ? a : Vec2{Uniform(-12, 12), Uniform(-12, 12)};
            const int layers = k % 3 == 0 ? slicing::kAllSliceLayers : 1 << Pick(3);
            const geo::Bounds reach = slicing::SegmentBounds(a, b);
            std::vector<slicing::Slicer2D*> near;
            slicing::SlicingSystem::Get().CandidatesIn(reach, layers, near);
            // Compares pointers in order, so a right set in the wrong order fails too. A failed
            // ASSERT leaves only this function; the calling scenario loop goes on.
            ASSERT_EQ(near, Scan(reach, layers)) << when << ", query " << k;
        }
    }

    std::vector<GameObject*> roots_;
    std::vector<GameObject*> objects_;
};

struct Scenario {
    const char* name;
    std::function<void(BroadPhaseTest&)> change;
};

// Changes pile up: each scenario starts from what the earlier ones left, and later rounds work on
// pieces already scaled, switched or reparented.
TEST_F(BroadPhaseTest, TreeCandidatesMatchTheScanWhateverChangesBetweenQueries) {
    const std::vector<Scenario> scenarios = {
        {"moves",
         [](BroadPhaseTest& t) {
             for (int i = 0; i < 20; ++i) {
                 auto& tr = t.AnyPiece().transform();
                 // Small nudges stay inside the fattened box, big ones leave it.
                 const float step = i % 2 ? 0.02f : 5.0f;
                 tr.Translate({t.Uniform(-step, step), t.Uniform(-step, step)});
                 tr.Rotate(t.Uniform(-30, 30));
             }
         }},
        {"a burst: most pieces move between every two queries, some keep still",
         [](BroadPhaseTest& t) {
             for (int frame = 0; frame < 6; ++frame) {
                 for (int i = 0; i < 100; ++i)
                     t.AnyPiece().transform().Translate({0.3f, frame % 2 ? 0.05f : -0.3f});
                 // Queried without a frame step in between, so the moves must be picked up by the
                 // query itself.
                 t.ExpectAgrees("burst frame " + std::to_string(frame));
             }
         }},
        {"parents move and children change parent",
         [](BroadPhaseTest& t) {
             // Only the roots are touched here; their children's world boxes move while their
             // local poses stay the same.
             for (GameObject* r : t.roots_) {
                 r->transform().Translate({t.Uniform(-2, 2), t.Uniform(-2, 2)});
                 r->transform().Rotate(t.Uniform(-90, 90));
             }
             for (int i = 0; i < 5; ++i) {
                 engine::Transform* to =
                     t.Pick(3) ? &t.roots_[t.Pick(t.roots_.size())]->transform() : nullptr;
                 // The new parent may be the one the piece already has, and the flag is drawn at
                 // random so both ways of reparenting are used.
                 t.AnyPiece().transform().SetParent(to, t.Pick(2) == 0);
             }
         }},
        {"scale, mirrored too",
         [](BroadPhaseTest& t) {
             for (int i = 0; i < 10; ++i)
                 t.AnyPiece().transform().SetLocalScale({t.Uniform(-3, 3), t.Uniform(0.1f, 3), 1});
             // The y scale is always negative, so every piece under the first root is mirrored at
             // once.
             t.roots_[0]->transform().SetLocalScale({t.Uniform(0.2f, 2), t.Uniform(-2, -0.2f), 1});
         }},
        {"objects, slicers and colliders switched",
         [](BroadPhaseTest& t) {
             for (int i = 0; i < 10; ++i) {
                 GameObject& o = t.AnyPiece();
                 switch (t.Pick(3)) {
                     case 0:
                         o.SetActive(!o.activeSelf());
                         break;
                     case 1: {
                         auto* s = o.GetComponent<slicing::Slicer2D>();
                         s->SetEnabled(!s->enabled());
                         break;
                     }
                     default: {
                         auto* c = o.GetComponent<engine::Collider2D>();
                         if (c) c->SetEnabled(!c->enabled());
                         break;
                     }
                 }
             }
             // Over the three rounds this root is toggled three times, taking its pieces with it
             // each time.
             t.roots_[1]->SetActive(!t.roots_[1]->activeSelf());
         }},
        {"pieces made and destroyed",
         [](BroadPhaseTest& t) {
             for (int i = 0; i < 8; ++i) {
                 const std::size_t k = t.Pick(t.objects_.size());
                 engine::Destroy(t.objects_[k]);
                 // Forgotten at once, so AnyPiece cannot hand out an object marked for
                 // destruction.
                 t.objects_.erase(t.objects_.begin() + std::ptrdiff_t(k));
             }
             t.Step();
             // Some of these new pieces may land under the last root, which is destroyed next
             // without a frame in between.
             for (int i = 0; i < 8; ++i)
                 t.objects_.push_back(&t.Piece(&t.roots_[t.Pick(t.roots_.size())]->transform()));
             engine::Destroy(t.roots_.back());  // a parent with its pieces
             t.Step();
             t.roots_.pop_back();
             // Finds which pieces went with the root by looking for a slicer that still names
             // them. The stored pointers are only compared, never followed, since their objects
             // may be gone.
             std::erase_if(t.objects_, [&](GameObject* o) {
                 for (auto& ref : slicing::Slicer2D::All())
                     if (&ref->gameObject() == o) return false;
                 return true;
             });
         }},
        {"shapes edited, seen by the next step",
         [](BroadPhaseTest& t) {
             for (int i = 0; i < 10; ++i) {
                 GameObject& o = t.AnyPiece();
                 // The shape fields are written directly, hence the Step before the comparison.
                 // Growth adds up: a box drawn twice is 16 times its size, while a triangle corner
                 // at (-0.5, -0.5) goes to (-3, -3).
                 if (auto* box = o.GetComponent<engine::BoxCollider2D>()) box->size *= 4.0f;
                 if (auto* c = o.GetComponent<engine::CircleCollider2D>()) c->offset = {3, 0};
                 if (auto* p = o.GetComponent<engine::PolygonCollider2D>()) p->paths[0][0] *= 6.0f;
             }
             t.Step();
         }},
    };
    Build(4, 150);
    ExpectAgrees("after set-up");
    // Each round destroys one root, so the four shrink to one. The third round still has two when
    // `roots_[1]` is used; a fourth would index past the end, so more rounds need more roots.
    for (int round = 0; round < 3; ++round)
        for (const Scenario& s : scenarios) {
            s.change(*this);
            ExpectAgrees(std::string(s.name) + ", round " + std::to_string(round));
        }
}

TEST_F(BroadPhaseTest, PosesWithoutAFiniteBoxAndSecondSlicersAreStillFound) {
    Build(1, 30);
    GameObject& lost = AnyPiece();
    lost.transform().SetLocalPosition({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    // A second slicer on one object cannot watch the transform the first one does.
    GameObject& twice = AnyPiece();
    twice.AddComponent<slicing::Slicer2D>();
    ExpectAgrees("NaN pose, two slicers");
    // The jump is far larger than a piece, so a box kept from before the move is wrong for both
    // slicers.
    twice.transform().Translate({20, 0});
    ExpectAgrees("two slicers moved");
    lost.transform().SetLocalPosition({0, 0, 0});
    ExpectAgrees("pose mended");
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<slicing::Slicer2D*> near;
    // An unbounded reach also covers pieces outside the area of the random queries, such as one
    // just moved 20 units.
    slicing::SlicingSystem::Get().CandidatesIn({{-inf, -inf}, {inf, inf}}, slicing::kAllSliceLayers, near);
    EXPECT_EQ(near, Scan({{-inf, -inf}, {inf, inf}}, slicing::kAllSliceLayers));
}

TEST_F(BroadPhaseTest, ACutFindsAPieceMovedSinceTheLastQuery) {
    GameObject& o = GameObject::Create("square");
    // Without gravity the square stays at the origin during the frame, spanning -1 to 1 in y.
    o.AddComponent<engine::Rigidbody2D>().gravityScale = 0;
    o.AddComponent<engine::BoxCollider2D>().size = {2, 2};
    o.AddComponent<slicing::Slicer2D>();
    Frames(1);
    // The line at y = 10 misses the square, and this query runs before the move, so the next one
    // cannot rely on a first-time build.
    EXPECT_TRUE(slicing::Slicing::LinearCutAll({-5, 10}, {5, 10}, slicing::kAllSliceLayers).empty());
    o.transform().SetPosition(Vec2{0, 10});
    // The square now spans 9 to 11 in y and the same segment crosses its middle. No frame has run
    // since the move.
    EXPECT_EQ(slicing::Slicing::LinearCutAll({-5, 10}, {5, 10}, slicing::kAllSliceLayers).size(), 1u);
}

}  // namespace
