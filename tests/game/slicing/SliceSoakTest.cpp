// Seeded random shots bouncing between walls across a field of targets, cut through the game's
// slicing controller with live physics. The default run is short; scripts/slice-soak.sh sets
// SHARDFALL_SLICE_SOAK_SHOTS for the long one and prints the figures line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/geometry/RandomPolygons.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/Joint2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/PolygonCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/slicing/Slicer2D.hpp"
#include "engine/slicing/SlicingSystem.hpp"
#include "game/GameStart.hpp"
#include "game/data/DataManager.hpp"
#include "game/data/TemplatePathConfig.hpp"
#include "game/gameplay/GameplayFixture.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/gameplay/LazerBullet.hpp"
#include "game/gameplay/LevelConfig.hpp"
#include "game/mechanics/GameTrigger.hpp"
#include "game/mechanics/SpliteBomb.hpp"
#include "game/slicing/LaserCutter.hpp"
#include "game/slicing/SliceRules.hpp"
#include "support/EngineTest.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::slicing::Slicer2D;
namespace geo = engine::geometry;

// Raycasts use the mask `1 << kWallLayer`, so shots bounce off walls and pass through targets,
// which are on another layer.
constexpr int kWallLayer = 12;
// Stops a shot that never finds the open bottom. The loop counts from 0 up to and including this,
// so a shot has at most 101 segments.
constexpr int kMaxBounces = 100;

// An unset variable, text that is not a number, zero and negative values all fall back to 200.
int ShotCount() {
    const char* n = std::getenv("SHARDFALL_SLICE_SOAK_SHOTS");
    const int shots = n ? std::atoi(n) : 0;
    return shots > 0 ? shots : 200;
}

class SliceSoakTest : public EngineTest {
  protected:
    void Wall(Vec2 at, Vec2 size, float rot = 0) {
        GameObject& w = GameObject::Create("Wall");
        w.SetLayer(kWallLayer);
        w.transform().SetPosition(at);
        w.transform().SetLocalRotation(rot);
        w.AddComponent<engine::BoxCollider2D>().size = size;
    }

    // A row of targets, square, convex and concave, of a few sizes.
    void Targets(std::mt19937& rng) {
        // Six targets at x from -4.5 to 4.5, inside the side walls whose inner faces are at -6.5
        // and 6.5. All numbers come from the one shared generator, so adding, dropping or
        // reordering a draw changes every later target and shot.
        for (int i = 0; i < 6; ++i) {
            GameObject& o = GameObject::Create("Target", game::LevelConfig::targetRoot.get());
            o.transform().SetPosition(Vec2{-4.5f + 1.8f * float(i), testpoly::Uniform(rng, -2, 4)});
            o.transform().SetLocalRotation(testpoly::Uniform(rng, 0, 360));
            const float sc = testpoly::Uniform(rng, 0.3f, 0.8f);
            o.transform().SetLocalScale({sc, sc, 1});
            o.AddComponent<engine::Rigidbody2D>();
            // Held by a pin at its middle: the pieces off the pin fall out of the field.
            GameObject& pin = GameObject::Create("Pin");
            // The pin is not a child of the target, so destroying the target does not take it
            // along; pins_ remembers it for the clean-up.
            pin.transform().SetPosition(o.transform().position().xy());
            auto& box = pin.AddComponent<engine::BoxCollider2D>();
            // A trigger marks the place without pushing the pieces around.
            box.isTrigger = true;
            box.size = {0.3f, 0.3f};
            pins_.push_back(&pin);
            // Targets 0 and 3 are combs, 1 and 4 the 8-point shape, 2 and 5 the 24-point shape, so
            // each field has two of each kind.
            const geo::Polygon shape = i % 3 == 0   ? testpoly::Comb(3)
                                       : i % 3 == 1 ? testpoly::RandomPolygon(rng, 8, false, 1.5f)
                                                    : testpoly::RandomPolygon(rng, 24, true, 1.5f);
            o.AddComponent<engine::PolygonCollider2D>().paths = {shape};
            auto& s = o.AddComponent<Slicer2D>();
            s.anchors = true;
            s.anchorColliders = {&box};
        }
    }
    // Plain pointers, so the list must be emptied whenever the pins are destroyed.
    std::vector<GameObject*> pins_;
};

TEST_F(SliceSoakTest, RandomBouncingShotsNeverBreakThePhysicsAndKeepTheArea) {
    game::SliceRules::Install(engine::slicing::SlicingSystem::Get());
    GameObject& screen = GameObject::Create("LaserCutter");
    auto& cutter = screen.AddComponent<game::LaserCutter>();
    cutter.addForce = true;
    cutter.addForceAmount = 20;
    // Must be set before Targets(), which creates its objects under it.
    game::LevelConfig::targetRoot = &GameObject::Create("targetRoot").transform();
    Wall({-7, 0}, {1, 30});
    Wall({7, 0}, {1, 30});
    Wall({0, 11}, {15, 1});
    Wall({-3, -6}, {3, 0.4f}, 25);  // a slanted one for odd angles

    // A fixed seed makes a failing run repeat with the same fields and shots.
    std::mt19937 rng(20261223);
    const int shots = ShotCount();
    // Only slivers may go: thinner than the physics slop, so a small area even on the longest cut.
    double cutArea = 0, pieceArea = 0, worstLost = 0;
    long cuts = 0, pieces = 0, segments = 0;
    // Area in: the outline of each object just before the cut; area out: its pieces.
    cutter.sliceResultEvent.push_back([&](const engine::slicing::SliceResult& r) {
        ++cuts;
        // Taken in world space, so the object's scale is already in it and it can be compared
        // directly with the sum of the pieces.
        const double whole = geo::Area(r.original->GetComponent<Slicer2D>()->WorldOutline());
        cutArea += whole;
        double sum = 0;
        for (const auto& p : r.pieces) {
            const geo::Polygon outline = p->WorldOutline();
            EXPECT_TRUE(geo::IsSimple(outline));
            sum += geo::Area(outline);
            ++pieces;
        }
        pieceArea += sum;
        // An absolute area, not a share of the object; the largest single loss is kept because the
        // totals could hide one bad cut.
        worstLost = std::max(worstLost, whole - sum);
    });

    for (int shot = 0; shot < shots; ++shot) {
        // A fresh field for shots 0, 40, 80 and so on, so that later shots still find something
        // large to cut. The default 200 shots use five fields.
        if (shot % 40 == 0) {
            for (auto* all : Slicer2D::All()) engine::Destroy(&all->gameObject());
            for (auto* pin : pins_) engine::Destroy(pin);
            pins_.clear();
            // Destroyed objects go at the end of the frame, so one has to pass before the new
            // field is built, or old and new targets would overlap.
            Frames(1);
            Targets(rng);
        }
        // Braces fix the order of the two draws, x before y. Calls passed as ordinary function
        // arguments would have no fixed order, and the same seed could give other shots.
        Vec2 at{testpoly::Uniform(rng, -6, 6), testpoly::Uniform(rng, -9, 10)};
        const float angle = testpoly::Uniform(rng, 0, 2 * engine::kPi);
        Vec2 dir{std::cos(angle), std::sin(angle)};
        for (int bounce = 0; bounce <= kMaxBounces; ++bounce) {
            const auto hit = engine::Physics2D::Raycast(at, dir, 60, 1 << kWallLayer);
            const Vec2 end = hit ? hit.point : at + dir * 60;
            // Colour runs through 1 to 4 and every seventh shot is a big one.
            cutter.LinearSlice(at, end, 1 + shot % 4, shot % 7 == 0);
            ++segments;
            // The bottom is open, so most shots end by leaving there. The last segment, 60 long,
            // has already been cut along.
            if (!hit) break;
            // Mirrors the direction at the wall. With (0.6, 0.8) against a normal of (-1, 0) the
            // dot product is -0.6, and the result is (-0.6, 0.8), still of length 1.
            dir = dir - hit.normal * (2 * Vec2::Dot(dir, hit.normal));
            // Starts the next ray a little off the wall, so that it does not hit the same wall
            // again at distance 0.
            at = hit.point + dir * 1e-3f;
        }
        // Physics moves on once per shot, so all bounces of a shot cut before anything has had
        // time to move.
        Frames(1);
    }
    const std::size_t rejected = log_.Count("skipped");
    std::printf(
        "slice soak: %d shots, %ld segments, %ld cuts, %ld pieces, area lost %.3g relative (at most %.3g in "
        "one cut), "
        "%zu pieces rejected by Box2D\n",
        shots, segments, cuts, pieces, cutArea > 0 ? (cutArea - pieceArea) / cutArea : 0.0, worstLost,
        rejected);
    // Repeats each matching log line as a failure, so the report shows which piece was turned down
    // and not just how many.
    for (const auto& line : log_.lines())
        if (line.find("skipped") != std::string::npos) ADD_FAILURE() << line;
    // Guards against a run that passes because the shots hit nothing: the default needs more than
    // 50 cuts.
    EXPECT_GT(cuts, shots / 4);
    EXPECT_EQ(rejected, 0u);
    EXPECT_LT(worstLost, 0.02);
    // Works in both directions, since pieces that overlap would gain area. It also fails when
    // nothing was cut, as 0 is not less than 0.
    EXPECT_LT(std::abs(cutArea - pieceArea), 1e-4 * cutArea);
}

// The same over the level set, through the game itself: real bullets flying from random points in
// random directions across every level in turn, so bombs go off, split bombs fire, switches start
// movers, ropes and hinges are cut, skins wear down and scaling blocks are cut as they grow.
class LevelSetSoakTest : public GameplayTest {};

TEST_F(LevelSetSoakTest, RandomBulletsAcrossEveryLevelKeepThePhysicsAndTheArea) {
    const auto start = game::GameStart::Open(1);
    ASSERT_TRUE(start.ok) << start.error;
    Frames(1);
    game::LaserManager& lm = *game::LaserManager::instance;
    const int levels = game::DataManager::instance().getStageNum();
    ASSERT_GT(levels, 0);
    // At least one bullet for each level, even when the shot count is smaller than the level set.
    const int shots = std::max(ShotCount(), levels);
    // Each level is started again after at most 40 bullets, so the long run keeps cutting whole levels.
    const int perLevel = std::clamp(shots / levels, 1, 40);

    std::mt19937 rng(20261224);
    double cutArea = 0, pieceArea = 0, worstLost = 0;
    long cuts = 0, pieces = 0, fired = 0, joints = 0, jointsCut = 0, triggers = 0;
    // Adds the same area bookkeeping as the wall test to a cutter. It is attached once, before the
    // first level, so the figures rely on the same LaserCutter staying in use through every
    // InitGame.
    auto watch = [&](game::LaserCutter& cutter) {
        cutter.sliceResultEvent.push_back([&](const engine::slicing::SliceResult& r) {
            ++cuts;
            const double whole = geo::Area(r.original->GetComponent<Slicer2D>()->WorldOutline());
            cutArea += whole;
            double sum = 0;
            for (const auto& p : r.pieces) {
                const geo::Polygon outline = p->WorldOutline();
                EXPECT_TRUE(geo::IsSimple(outline));
                sum += geo::Area(outline);
                ++pieces;
            }
            pieceArea += sum;
            worstLost = std::max(worstLost, whole - sum);
        });
    };
    ASSERT_NE(game::LaserCutter::instance, nullptr);
    watch(*game::LaserCutter::instance);

    // The inner loop advances `n`. perLevel is at least 1, so each round fires at least one bullet
    // and the loop ends.
    for (int n = 0; n < shots;) {
        // With 30 levels and 200 shots, perLevel is 6: bullets 0 to 5 go to level 1, 6 to 11 to
        // level 2, and bullet 180 starts again at level 1.
        lm.level = 1 + (n / perLevel) % levels;
        lm.InitGame();
        // Lets the new level settle before its joints and triggers are counted, as those counts
        // are the base for the differences below.
        Frames(2);
        const long jointsBefore = static_cast<long>(engine::Joint2D::All().size());
        joints += jointsBefore;
        long triggersBefore = 0;
        if (auto* root = game::LevelConfig::targetRoot.get())
            triggersBefore =
                static_cast<long>(root->gameObject().GetComponentsInChildren<game::GameTrigger>().size());
        for (int k = 0; k < perLevel && n < shots; ++k, ++n) {
            engine::GameObject* o = game::TemplatePathConfig::Create(game::SpliteBomb::kBulletTemplate);
            ASSERT_NE(o, nullptr);
            const Vec2 at{testpoly::Uniform(rng, -3, 3), testpoly::Uniform(rng, -4, 6)};
            const float angle = testpoly::Uniform(rng, 0, 2 * engine::kPi);
            o->transform().SetPosition(at);
            auto* bullet = o->GetComponent<game::LazerBullet>();
            bullet->moveDir = {std::cos(angle), std::sin(angle)};
            // The cut starts where the bullet starts; this has to match the position set above, or
            // the first cut would begin somewhere else.
            bullet->cutStartPos = at;
            if (auto* root = game::LaserManager::laserRoot.get()) o->transform().SetParent(root, true);
            ++fired;
            // The next bullet follows after two frames, whether or not this one has finished.
            Frames(2);
        }
        Frames(30);  // the last bullets finish, the pieces fall
        // A net figure: joints that appear during play would lower it.
        jointsCut += jointsBefore - static_cast<long>(engine::Joint2D::All().size());
        if (auto* root = game::LevelConfig::targetRoot.get())
            triggers +=
                triggersBefore -
                static_cast<long>(root->gameObject().GetComponentsInChildren<game::GameTrigger>().size());
    }
    const std::size_t rejected = log_.Count("skipped");
    std::printf(
        "slice soak over %d levels: %ld bullets, %ld cuts, %ld pieces, %ld of %ld joints broken, %ld "
        "triggers set off, "
        "area lost %.3g relative (at most %.3g in one cut), %zu pieces rejected by Box2D\n",
        levels, fired, cuts, pieces, jointsCut, joints, triggers,
        cutArea > 0 ? (cutArea - pieceArea) / cutArea : 0.0, worstLost, rejected);
    for (const auto& line : log_.lines())
        if (line.find("skipped") != std::string::npos) ADD_FAILURE() << line;
    EXPECT_GT(cuts, 0);
    EXPECT_EQ(rejected, 0u);
    EXPECT_LT(worstLost, 0.02);
    EXPECT_LT(std::abs(cutArea - pieceArea), 1e-4 * cutArea);
}

}  // namespace
