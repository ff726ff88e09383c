// The game's slice entry points and rules over the slicing package.
#include "game/slicing/LaserCutter.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/PolygonCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Texture.hpp"
#include "engine/slicing/ParticleManager.hpp"
#include "engine/slicing/SlicingSystem.hpp"
#include "engine/tween/PathTween.hpp"
#include "game/gameplay/AutoRotation.hpp"
#include "game/gameplay/LevelConfig.hpp"
#include "game/gameplay/PoligonObjAreaData.hpp"
#include "game/slicing/SliceRules.hpp"
#include "game/slicing/SliceSpark.hpp"
#include "game/slicing/SparkParticle.hpp"
#include "game/slicing/TrackSlicer.hpp"
#include "support/EngineTest.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::geometry::Polygon;
using engine::slicing::Slicer2D;
using game::LaserCutter;

// Side 2 around the origin, so a cut along x = 0 has a stretch of 2 inside it.
const Polygon kSquare = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
// Two arms 1 wide on a base that ends at y = -0.5. A level cut above that line crosses both arms
// and leaves three pieces: the base with the arm stumps, and two arm tips.
const Polygon kU = {{-1.5f, -1.5f}, {1.5f, -1.5f},  {1.5f, 1.5f},  {0.5f, 1.5f},
                    {0.5f, -0.5f},  {-0.5f, -0.5f}, {-0.5f, 1.5f}, {-1.5f, 1.5f}};

// Holds one cutter and a small level tree. Objects to cut go under `holder`, and a test reads the
// outcome from the returned count, from Pieces() or from the spark particles.
class LaserCutterTest : public EngineTest {
  protected:
    // The rules are installed before any Slicer2D exists, so they apply from the first target on.
    // `holder` is a sibling of targetRoot, not its child, so a piece found under targetRoot must
    // have been moved there by the cut.
    LaserCutterTest() {
        game::SliceRules::Install(engine::slicing::SlicingSystem::Get());
        GameObject& screen = GameObject::Create("LaserCutter");
        cutter = &screen.AddComponent<LaserCutter>();
        GameObject& level = GameObject::Create("Level");
        GameObject& targets = GameObject::Create("targetRoot", &level.transform());
        game::LevelConfig::targetRoot = &targets.transform();
        holder = &GameObject::Create("Holder", &level.transform());
    }

    // Gravity is off so that a target stays where the cut expects it during the frames before and
    // after. The collider gets its outline before the Slicer2D is added. With `body` false the
    // object has no rigidbody, which tests the path where there is nothing to push.
    Slicer2D& Target(const Polygon& outline, Vec2 pos, bool body = true) {
        GameObject& o = GameObject::Create("Target", &holder->transform());
        o.transform().SetLocalPosition({pos.x, pos.y, 0});
        if (body) o.AddComponent<engine::Rigidbody2D>().gravityScale = 0;
        o.AddComponent<engine::PolygonCollider2D>().paths = {outline};
        return o.AddComponent<Slicer2D>();
    }

    // A piece that has itself been cut again is left out, so the list holds the final pieces and
    // not the steps between.
    std::vector<Slicer2D*> Pieces() const {
        std::vector<Slicer2D*> out;
        for (auto* s : Slicer2D::All())
            if (s->IsPieces && !s->wasCut()) out.push_back(s);
        return out;
    }

    // With no particle manager there are no sparks, so a null manager counts as 0.
    static int SparkCount() {
        auto* m = engine::slicing::ParticleManager::Get();
        return m ? int(m->particles().size()) : 0;
    }

    LaserCutter* cutter = nullptr;
    GameObject* holder = nullptr;
};

TEST_F(LaserCutterTest, InstanceAndEveryCuttableObjectIsTrackedOnItsFirstFrame) {
    EXPECT_EQ(LaserCutter::instance, cutter);
    auto& s = Target(kSquare, {});
    // The area data is added during the first frame, so the check must come after it.
    Frames(1);
    EXPECT_NE(s.GetComponent<game::PoligonObjAreaData>(), nullptr);
}

TEST_F(LaserCutterTest, ASquareCutInTwoBecomesTwoPiecesUnderTheTargetRootWithoutMotion) {
    auto& s = Target(kSquare, {});
    s.gameObject().AddComponent<game::AutoRotation>();
    s.gameObject().AddComponent<engine::PathTween>();
    Frames(1);
    // A Ref turns false once its object is destroyed, which lets the test see the original go
    // without touching a dead pointer.
    const engine::Ref<GameObject> original(&s.gameObject());
    // The line is slightly tilted: it enters the square at x = 0.14 and leaves it at x = 0.16, so
    // both halves are four-sided but not rectangles.
    EXPECT_EQ(cutter->LinearSlice({0.1f, -5}, {0.2f, 5}, 1, false), 2);
    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    for (auto* p : pieces) {
        // The movers put on the original must not be carried over to the pieces, while the area
        // data must be there at once, without another frame.
        EXPECT_EQ(p->transform().parent(), game::LevelConfig::targetRoot.get());
        EXPECT_EQ(p->GetComponent<game::AutoRotation>(), nullptr);
        EXPECT_EQ(p->GetComponent<engine::PathTween>(), nullptr);
        EXPECT_NE(p->GetComponent<game::PoligonObjAreaData>(), nullptr);
    }
    Frames(1);
    EXPECT_FALSE(original);
    // A line at x = 5 misses the pieces near the origin, and a cut that meets nothing returns 0.
    EXPECT_EQ(cutter->LinearSlice({5, -5}, {5, 5}, 1, false), 0);
}

TEST_F(LaserCutterTest, TheLastObjectCutGivesTheCountAndEachResultIsAnnounced) {
    Target(kSquare, {-3, 0});
    Target(kU, {3, 0});
    Frames(1);
    std::vector<std::size_t> announced;
    cutter->sliceResultEvent.push_back(
        [&](const engine::slicing::SliceResult& r) { announced.push_back(r.pieces.size()); });
    // At y = 0.9 the line crosses the square (2 pieces) and then both arms of the U (3 pieces).
    // The return value is the 3 of the last object, not the sum of 5; a caller that needs every
    // result has to listen to sliceResultEvent.
    EXPECT_EQ(cutter->LinearSlice({-6, 0.9f}, {6, 0.9f}, 1, false), 3);
    EXPECT_EQ(announced, (std::vector<std::size_t>{2, 3}));
}

TEST_F(LaserCutterTest, AnObjectThatMustNotBeCutIsPushedInstead) {
    auto& small = Target({{-0.3f, -0.3f}, {0.3f, -0.3f}, {0.3f, 0.3f}, {-0.3f, 0.3f}}, {});
    small.dontSlice = true;
    // Also on the line, but with no rigidbody to take the push; the cutter has to cope with that
    // and still leave it whole.
    auto& bodiless = Target(kSquare, {4, 0}, false);
    bodiless.dontSlice = true;
    // Spans y from 7 to 9, well off the line at y = 0, so it must get no push at all.
    auto& away = Target(kSquare, {0, 8});
    away.dontSlice = true;
    Frames(1);
    EXPECT_EQ(cutter->LinearSlice({-6, 0}, {6, 0}, 1, false), 0);
    // The push is a force, so it shows up as velocity only after a physics step has run.
    Frames(1);
    EXPECT_FALSE(small.wasCut());
    EXPECT_FALSE(bodiless.wasCut());
    // A force of 8 over one step of 1/60 s on a unit mass.
    EXPECT_NEAR(small.GetComponent<engine::Rigidbody2D>()->velocity().Length(), 8.0f / 60, 0.02f);
    EXPECT_EQ(away.GetComponent<engine::Rigidbody2D>()->velocity().Length(), 0);
}

// The skin has the same outline as the core it is a child of. After the first frame the core's own
// slicer is off and the skin has lost its rigidbody, so the skin is the part that takes the cut.
TEST_F(LaserCutterTest, SkinPiecesStayPartOfTheSkinUnlessSmall) {
    GameObject& core = GameObject::Create("Core", &holder->transform());
    core.AddComponent<engine::PolygonCollider2D>().paths = {kSquare};
    auto& coreSlicer = core.AddComponent<Slicer2D>();
    GameObject& skinObject = GameObject::Create("Skin", &core.transform());
    skinObject.AddComponent<engine::Rigidbody2D>();
    skinObject.AddComponent<engine::PolygonCollider2D>().paths = {kSquare};
    auto& skin = skinObject.AddComponent<Slicer2D>();
    skin.IsSkin = true;
    Frames(1);
    EXPECT_FALSE(coreSlicer.enabled());
    EXPECT_EQ(skinObject.GetComponent<engine::Rigidbody2D>(), nullptr);

    // Cutting at x = 0.8 leaves a piece 1.8 wide (area 3.6) and one 0.2 wide (area 0.4), one on
    // each side of the size limit for staying skin.
    EXPECT_EQ(cutter->LinearSlice({0.8f, -5}, {0.8f, 5}, 1, false), 2);
    Slicer2D* big = nullptr;
    Slicer2D* tiny = nullptr;
    // Sorts the pieces by which side of the cut their transform lies on. If both were on the same
    // side, one pointer would stay null and the next check would stop the test.
    for (auto* p : Pieces()) (p->transform().position().x > 0.8f ? tiny : big) = p;
    ASSERT_TRUE(big && tiny);
    EXPECT_TRUE(big->IsSkinChild);
    EXPECT_EQ(big->GetComponent<engine::Rigidbody2D>(), nullptr);
    // The small piece loses every skin and anchor mark and gets a dynamic body, so it falls off;
    // the big one stays without a body, as part of the skin.
    EXPECT_FALSE(tiny->IsSkin);
    EXPECT_FALSE(tiny->anchors);
    EXPECT_FALSE(tiny->IsSkinChild);
    ASSERT_NE(tiny->GetComponent<engine::Rigidbody2D>(), nullptr);
    EXPECT_EQ(tiny->GetComponent<engine::Rigidbody2D>()->bodyType, engine::RigidbodyType2D::Dynamic);
}

TEST_F(LaserCutterTest, BigGreenCutsSparkAlongTheCutWithTheBigTexture) {
    Target(kSquare, {});
    Frames(1);
    // The length left goes 2, 1.65, 1.3, 0.95, 0.6, each above 0.5 and so worth a spark, then 0.25
    // stops it. Five of those and the two ends make 7.
    cutter->LinearSlice({0, -5}, {0, 5}, 1, true);
    // A stretch of 2: one spark at each end and one every 0.35 while more than 0.5 is left.
    ASSERT_EQ(SparkCount(), 7);
    for (const auto& p : engine::slicing::ParticleManager::Get()->particles()) {
        const auto& spark = static_cast<const game::SparkParticle&>(*p);
        EXPECT_EQ(spark.position.z, -10);
        // The angle is a whole number of degrees from 0 to 359, though it is stored as a float.
        EXPECT_EQ(spark.rotation, std::floor(spark.rotation));
        EXPECT_GE(spark.rotation, 0);
        EXPECT_LE(spark.rotation, 359);
        EXPECT_TRUE(spark.isBig);
        ASSERT_NE(spark.material(), nullptr);
        EXPECT_EQ(spark.material()->mainTexture()->name(), "Sprites/Flare_green_big");
    }
    // Colour and size are static state that the cut leaves behind for later sparks.
    EXPECT_EQ(game::SliceSpark::color, 1);
    EXPECT_TRUE(game::SliceSpark::isBig);
}

TEST_F(LaserCutterTest, SparksTakeTheirLookFromTheirColour) {
    const auto spark = game::SparkParticle::Create(45, {1, 2, 3}, 1, false);
    EXPECT_FLOAT_EQ(spark->speed, 0.025f);
    EXPECT_EQ(spark->position, (engine::Vec3{1, 2, 3}));
    // Width and height are each checked as a whole number from 5 to 14, both ends included.
    for (float v : {spark->scale.x, spark->scale.y}) {
        EXPECT_EQ(v, std::floor(v));
        EXPECT_GE(v, 5);
        EXPECT_LE(v, 14);
    }
    EXPECT_EQ(spark->material()->mainTexture()->name(), "Sprites/Flare_green");
    struct Case {
        int color;
        const char* path;
    };
    for (const Case& c : {Case{1, "Sprites/Flare_green"}, Case{2, "Sprites/Flare_yello"},
                          Case{3, "Sprites/Flare_violet"}, Case{4, "Sprites/Flare_blue"},
                          Case{6, "Sprites/Flare_red"}, Case{0, ""}, Case{5, ""}, Case{7, ""}}) {
        EXPECT_EQ(game::SparkParticle::TexturePath(c.color, false), c.path) << c.color;
        // A colour without a texture path must have no material, and a colour with one must have
        // it.
        EXPECT_EQ(game::SparkParticle::MaterialFor(c.color, true) == nullptr, *c.path == 0) << c.color;
        // The result is not needed here: the call makes the small material as well, so that the
        // loop below asks for ones already kept.
        game::SparkParticle::MaterialFor(c.color, false);
    }
    // Asked again (kept by colour and size now), each still has its own picture.
    for (const Case& c :
         {Case{1, "Sprites/Flare_green"}, Case{2, "Sprites/Flare_yello"}, Case{3, "Sprites/Flare_violet"}}) {
        EXPECT_EQ(game::SparkParticle::MaterialFor(c.color, false)->mainTexture()->name(), c.path);
        EXPECT_EQ(game::SparkParticle::MaterialFor(c.color, true)->mainTexture()->name(),
                  std::string(c.path) + "_big");
    }
    // Five colours with a picture in two sizes each. Repeated requests and colours without a
    // picture add nothing.
    EXPECT_EQ(game::SparkParticle::MaterialCount(), 10u);
}

TEST_F(LaserCutterTest, BombsShatterWithoutChangingTheSparkLook) {
    auto& s = Target(kSquare, {});
    s.dontSlice = true;
    Frames(1);
    // Misses the square on purpose; its one effect is to set the spark colour to 3, which the
    // explosion must leave alone.
    cutter->LinearSlice({5, -5}, {5, 5}, 3, false);
    int events = 0;
    cutter->sliceResultEvent.push_back([&](const engine::slicing::SliceResult&) { ++events; });
    // The square is marked dontSlice, yet an explosion still breaks it up. However many pieces
    // come out, the listener hears one event.
    cutter->ExplodeInPoint({0.1f, 0.1f});
    EXPECT_TRUE(s.wasCut());
    EXPECT_EQ(events, 1);
    EXPECT_EQ(game::SliceSpark::color, 3);
    EXPECT_GE(Pieces().size(), 3u);
}

TEST_F(LaserCutterTest, PointerDragsNeverCut) {
    GameObject& cam = GameObject::Create("Camera");
    cam.AddComponent<engine::Camera>();
    auto& s = Target(kSquare, {});
    Frames(1);
    // Press, drag and release each get a frame of their own, so input code sees them as separate
    // states and not as one merged change.
    engine::Input::InjectPointer(true, {100, 640});
    Frames(1);
    engine::Input::InjectPointerMove({620, 640});
    Frames(1);
    engine::Input::InjectPointer(false, {620, 640});
    Frames(2);
    EXPECT_FALSE(s.wasCut());
}

TEST_F(LaserCutterTest, TrackSlicerCutsWhatItsObjectCrossesAndDrawsTheTrack) {
    auto& s = Target(kSquare, {});
    GameObject& knife = GameObject::Create("Knife");
    knife.transform().SetPosition(Vec2{-3, 0.1f});
    auto& track = knife.AddComponent<game::TrackSlicer>();
    // One frame with the knife still outside the square, so that its path starts there.
    Frames(1);
    // Both positions are inside the square, which spans x from -1 to 1. The path has entered but
    // not left, so nothing may be cut yet.
    for (float x : {-0.5f, 0.5f}) {
        knife.transform().SetPosition(Vec2{x, 0.1f});
        Frames(1);
    }
    EXPECT_FALSE(s.wasCut());
    ASSERT_TRUE(track.mesh);
    // Each stretch is drawn as two triangles, that is 6 indices, so two stretches give 12.
    EXPECT_EQ(track.mesh->triangles.size(), 12u);  // two stretches of the path so far
    // Now the knife is out on the far side, the crossing is complete and the square falls into
    // two.
    knife.transform().SetPosition(Vec2{3, 0.1f});
    Frames(1);
    EXPECT_EQ(Pieces().size(), 2u);
}

}  // namespace
