/*
 * Checks how a tracker measures its object, when a small piece becomes no-cut, and how areas reach
 * LaserManager. GetSumArea works out the area from the collider and also applies the no-cut rule,
 * so several cases call it directly without running a frame. Registration, and the report of a
 * piece that has fallen out, are tested by stepping frames. The manager stays disabled, and its
 * fields serve as both input and result.
 */
#include <gtest/gtest.h>

#include "GameplayFixture.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/PolygonCollider2D.hpp"
#include "engine/slicing/Slicer2D.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/gameplay/LevelConfig.hpp"
#include "game/gameplay/PoligonObjAreaData.hpp"

namespace {

using engine::GameObject;
using game::PoligonObjAreaData;

// The slicing flags of a case's piece, set on its real slicing component. No slicing rules are
// installed: the area rules read the component themselves.
struct Flags {
    // With both left false, the flags describe a level's own target that has not been cut.
    bool isPieces = false, anchors = false;
};

class AreaDataTest : public GameplayTest {
  protected:
    AreaDataTest() {
        manager = &GameObject::Create("GameManager").AddComponent<game::LaserManager>();
        manager->SetEnabled(false);
    }

    // A level configuration for the no-cut rule to read.
    void MakeLevel(bool closePhysicFast) {
        auto& root = GameObject::Create("Level");
        auto& cfg = root.AddComponent<game::LevelConfig>();
        cfg.IsClosePhysicFast = closePhysicFast;
        // The rule finds the configuration through the manager, so a second call in the same case
        // switches later pieces to the new setting.
        manager->levelconfig = &cfg;
    }

    PoligonObjAreaData& Piece(std::vector<engine::Vec2> path, Flags f) {
        auto& o = GameObject::Create("piece");
        // Collider, slicer and flags go on before the tracker, so that all of them are in place
        // when it first looks at its object.
        o.AddComponent<engine::PolygonCollider2D>().paths = {std::move(path)};
        auto& s = o.AddComponent<engine::slicing::Slicer2D>();
        s.IsPieces = f.isPieces;
        s.anchors = f.anchors;
        return o.AddComponent<PoligonObjAreaData>();
    }

    static bool DontSlice(const PoligonObjAreaData& a) {
        return a.GetComponent<engine::slicing::Slicer2D>()->dontSlice;
    }

    game::LaserManager* manager = nullptr;
};

TEST_F(AreaDataTest, AreaComesFromTheColliderInWorldScale) {
    auto& parent = GameObject::Create("parent");
    // The parent's scale counts as well: a 2 x 2 square stretched by 1.5 along x has an area of 6.
    parent.transform().SetLocalScale({1.5f, 1, 1});
    auto& poly = GameObject::Create("poly", &parent.transform());
    poly.AddComponent<engine::PolygonCollider2D>().paths = {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}};
    EXPECT_FLOAT_EQ(poly.AddComponent<PoligonObjAreaData>().GetSumArea(), 6);

    auto& box = GameObject::Create("box");
    box.transform().SetLocalScale({2, 2, 1});
    // 2 x 3 scaled by 2 on both axes: 4 x 6 = 24.
    box.AddComponent<engine::BoxCollider2D>().size = {2, 3};
    EXPECT_FLOAT_EQ(box.AddComponent<PoligonObjAreaData>().GetSumArea(), 24);

    auto& circle = GameObject::Create("circle");
    // A circle cannot become an ellipse here. The larger scale, 3, applies to the radius, giving 9
    // pi where an ellipse would have 6 pi.
    circle.transform().SetLocalScale({2, 3, 1});
    circle.AddComponent<engine::CircleCollider2D>().radius = 1;
    EXPECT_NEAR(circle.AddComponent<PoligonObjAreaData>().GetSumArea(), 9 * engine::kPi, 1e-4);

    // An object without a collider has an area of 0 rather than being an error.
    auto& none = GameObject::Create("none");
    EXPECT_EQ(none.AddComponent<PoligonObjAreaData>().GetSumArea(), 0);

    struct Case {
        float width;
        bool small;
    };
    // The limit is exclusive: an area of exactly 0.5 is no longer small.
    for (const Case c : {Case{0.49f, true}, Case{0.5f, false}}) {
        auto& o = GameObject::Create("small");
        o.AddComponent<engine::BoxCollider2D>().size = {c.width, 1};
        EXPECT_EQ(o.AddComponent<PoligonObjAreaData>().IsSmallArea(), c.small) << "area " << c.width;
    }
}

TEST_F(AreaDataTest, SmallCutPiecesStopBeingCut) {
    // An area of 1.3 is far above the 0.5 limit of IsSmallArea, so _IsSmallArea follows a separate
    // rule, which for a piece of height 1 switches between widths 1.3 and 1.4.
    const std::vector<engine::Vec2> small = {{0, 0}, {1.3f, 0}, {1.3f, 1}, {0, 1}};
    MakeLevel(false);
    auto& piece = Piece(small, {.isPieces = true});
    // Called for its side effects: it sets _IsSmallArea, the slicer's dontSlice and the layer.
    piece.GetSumArea();
    EXPECT_TRUE(piece._IsSmallArea);
    EXPECT_TRUE(DontSlice(piece));
    // Layer 15 is also one that does not reflect bullets, as LazerBulletTest shows, so a no-cut
    // piece does not turn them.
    EXPECT_EQ(piece.gameObject().layer(), 15);

    auto& big = Piece({{0, 0}, {1.4f, 0}, {1.4f, 1}, {0, 1}}, {.isPieces = true});
    big.GetSumArea();
    EXPECT_FALSE(DontSlice(big)) << "1.4 wide is not small";

    // Same shape as the first piece, but an anchored one stays cuttable however small it is.
    auto& anchored = Piece(small, {.isPieces = true, .anchors = true});
    anchored.GetSumArea();
    EXPECT_FALSE(DontSlice(anchored));

    auto& target = Piece(small, {.isPieces = false});
    target.GetSumArea();
    // The size mark is set regardless. Only the step from small to no-cut depends on the object
    // being a cut piece, so its layer stays 0 too.
    EXPECT_TRUE(target._IsSmallArea);
    EXPECT_FALSE(DontSlice(target)) << "a level's own target is never no-cut";
    EXPECT_EQ(target.gameObject().layer(), 0);

    MakeLevel(true);
    auto& kept = Piece(small, {.isPieces = true});
    kept.GetSumArea();
    EXPECT_FALSE(DontSlice(kept)) << "IsClosePhysicFast keeps small pieces cuttable";
    EXPECT_EQ(kept.gameObject().layer(), 0);
}

TEST_F(AreaDataTest, OnlyTargetsOfTheFirstFramesCountTowardTheLevel) {
    // While this flag is on, a tracker that registers adds its area to the level's total.
    manager->IsInitArea = true;
    auto& first = GameObject::Create("first");
    first.AddComponent<engine::BoxCollider2D>().size = {2, 2};
    first.AddComponent<PoligonObjAreaData>();
    // Without the removal of the second tracker, the 2 x 2 box would count twice and the level
    // area would be 8.
    first.AddComponent<PoligonObjAreaData>();
    Frames(1);
    EXPECT_FLOAT_EQ(manager->LevelArea, 4) << "a second tracker on one object removes itself";
    EXPECT_EQ(first.GetComponents<PoligonObjAreaData>().size(), 1u);

    manager->IsInitArea = false;
    auto& late = GameObject::Create("late");
    late.AddComponent<engine::BoxCollider2D>().size = {3, 3};
    late.AddComponent<PoligonObjAreaData>();
    // The late object still joins dataList, so its area counts as present, but the level total
    // that percentages are measured against stays at 4.
    Frames(1);
    EXPECT_FLOAT_EQ(manager->LevelArea, 4);
    EXPECT_EQ(manager->dataList.size(), 2u);
}

TEST_F(AreaDataTest, APieceBelowTheFloorReportsItsAreaOnceAndGoes) {
    // Makes the area of 3 equal to 3 percent.
    manager->LevelArea = 100;
    RecordEvents();
    auto& o = GameObject::Create("falling");
    o.AddComponent<engine::BoxCollider2D>().size = {3, 1};
    auto& tracker = o.AddComponent<PoligonObjAreaData>();
    // The floor lies between -16.7 and -16.9. This position is still inside, so a frame here must
    // report nothing.
    o.transform().SetPosition(engine::Vec2{0, -16.7f});
    Frames(1);
    EXPECT_TRUE(events.empty());
    o.transform().SetPosition(engine::Vec2{0, -16.9f});
    // The frame below would report the piece again because of its position. The sum of 3 and the
    // single set of three events prove that only one report counts.
    tracker.CompliteArea();  // a second report, as if it stayed out for another frame
    Frames(1);
    EXPECT_FALSE(GameObject::Find("falling"));
    EXPECT_FLOAT_EQ(manager->LevelAreaSum, 3);
    EXPECT_EQ(manager->GetPercent(), 3);
    EXPECT_EQ(events, (std::vector<std::string>{"GE_FlushEnergy", "GE_PopPointNum", "GE_FlushClickpercent"}));
}

}  // namespace
