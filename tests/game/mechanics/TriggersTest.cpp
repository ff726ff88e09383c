// Bombs, split bombs, switches, skins and the bullet's way into a trigger.
#include <gtest/gtest.h>

#include <cmath>

#include "MechanicsFixture.hpp"
#include "engine/resources/Templates.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/gameplay/LazerBullet.hpp"
#include "game/gameplay/PoligonObjAreaData.hpp"
#include "game/mechanics/AutoMove.hpp"
#include "game/mechanics/BigBang.hpp"
#include "game/mechanics/SkinTiggerSwitch.hpp"
#include "game/mechanics/SpliteBomb.hpp"
#include "game/mechanics/TiggerSwitch.hpp"
#include "game/mechanics/TriggerData.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using namespace game;

// Tests call Trigger or a handler directly and check what changes within that call, then run
// Frames, because a destroyed object stays findable until a frame has passed.
class TriggersTest : public MechanicsTest {};

// One row for SplitBombDirections: the settings given to the bomb and the unit vectors expected
// back, in firing order.
struct FanCase {
    const char* name;
    float start, end;
    int count;
    // When set, customList alone decides the result. The custom row's fan fields 0, 0, 3 would
    // otherwise give (0, 1) as a fan without spread, but only (-1, 0) is wanted.
    bool custom;
    std::vector<float> customList;
    std::vector<Vec2> want;
};

// Angles start at straight up. An open fan includes both ends, so 0 to 90 with 3 steps by 90 / 2 =
// 45 degrees. A full circle divides by the count instead, 360 / 3 = 120, since 0 and 360 are the
// same direction and would fire twice.
TEST_F(TriggersTest, SplitBombDirections) {
    // s is the sine and cosine of 45 degrees; c is the cosine of 30, which is also the sine of
    // 120.
    const float s = std::sqrt(0.5f), c = std::sqrt(3.0f) / 2;
    const FanCase cases[] = {
        {"fan 0 to 90 with 3 goes clockwise", 0, 90, 3, false, {}, {{0, 1}, {s, s}, {1, 0}}},
        {"full circle fires each direction once", 0, 360, 3, false, {}, {{0, 1}, {c, -0.5f}, {-c, -0.5f}}},
        {"start above end fires nothing", 90, 0, 3, false, {}, {}},
        {"custom angles turn counter-clockwise", 0, 0, 3, true, {90}, {{-1, 0}}},
        {"a fan without spread fires once", 30, 30, 3, false, {}, {{0.5f, c}}},
    };
    for (const FanCase& fc : cases) {
        SCOPED_TRACE(fc.name);
        auto& bomb = At("split", {0, 0}).AddComponent<SpliteBomb>();
        bomb.startRotation = fc.start;
        bomb.endRotation = fc.end;
        bomb.laserCount = fc.count;
        bomb.Custem = fc.custom;
        bomb.CustomRotationList = fc.customList;
        const auto got = bomb.Directions();
        // Stops the test before the loop could index past the shorter list. For the row that fires
        // nothing, this size check is the whole test.
        ASSERT_EQ(got.size(), fc.want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, fc.want[i].x, 1e-5f) << i;
            EXPECT_NEAR(got[i].y, fc.want[i].y, 1e-5f) << i;
        }
    }
}

TEST_F(TriggersTest, SplitBombFiresColourSixBulletsUnderTheBulletRootAndGoes) {
    GameObject& bullets = GameObject::Create("bullets");
    // A static pointer that tells the bomb where its bullets go; the test puts it back to null at
    // the end so that it does not keep pointing at this scene's object.
    LaserManager::laserRoot = &bullets.transform();
    GameObject& o = At("split", {1, 2});
    o.AddComponent<engine::CircleCollider2D>().isTrigger = true;
    auto& bomb = o.AddComponent<SpliteBomb>();
    // Only the end angle is set; the defaults for start and count must give the three bullets
    // expected below.
    bomb.endRotation = 90;
    bomb.Trigger();
    bomb.Trigger();  // once only
    // A second volley would make this 6.
    ASSERT_EQ(bullets.transform().childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        auto* b = bullets.transform().GetChild(i)->gameObject().GetComponent<LazerBullet>();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->color, 6);
        EXPECT_FALSE(b->IsBig);
        // The cut starts at the bomb's own centre, so the bullet slices from there and not from
        // where it is first seen moving.
        EXPECT_EQ(b->cutStartPos, (Vec2{1, 2}));
        EXPECT_EQ(b->transform().position().xy(), (Vec2{1, 2}));
    }
    Frames(1);
    EXPECT_EQ(GameObject::Find("split"), nullptr);
    LaserManager::laserRoot = nullptr;
}

// Setting off one bomb must reach the other through its circle, while isBoomed marks those already
// gone off. The test then tells one push per bomb from none or two by the ball's speed.
TEST_F(TriggersTest, TwoBombsChainInOneFrameEachShatteringAndPushingOnce) {
    auto bomb = [&](const char* name, Vec2 at) -> BigBang& {
        GameObject& o = At(name, at);
        o.SetLayer(11);
        auto& c = o.AddComponent<engine::CircleCollider2D>();
        // The centres are 1 apart, so with a radius of 1.5 each bomb lies inside the other's
        // circle.
        c.radius = 1.5f;
        c.isTrigger = true;
        return o.AddComponent<BigBang>();
    };
    BigBang& a = bomb("bombA", {0, 0});
    BigBang& b = bomb("bombB", {1, 0});
    // A target under each bomb only that bomb's own shatter reaches, and a ball both push.
    GameObject& underA = Square("underA", {0, 0}, 0.4f);
    GameObject& underB = Square("underB", {1, 0}, 0.4f);
    // The ball is sqrt(0.25 + 1), about 1.12, from both bombs and so within reach of each.
    GameObject& ball = At("ball", {0.5f, 1});
    ball.AddComponent<engine::CircleCollider2D>().radius = 0.1f;
    auto& body = ball.AddComponent<engine::Rigidbody2D>();
    Frames(1);

    a.Trigger();
    EXPECT_TRUE(a.isBoomed);
    EXPECT_TRUE(b.isBoomed) << "set off in the same call";
    EXPECT_TRUE(underA.GetComponent<engine::slicing::Slicer2D>()->wasCut());
    EXPECT_TRUE(underB.GetComponent<engine::slicing::Slicer2D>()->wasCut());
    Frames(1);
    EXPECT_EQ(GameObject::Find("bombA"), nullptr);
    EXPECT_EQ(GameObject::Find("bombB"), nullptr);
    // Two pushes of 100 from either side: their sideways parts cancel, the upward ones add up.
    const Vec2 v = body.velocity();
    // Each push points along (±0.5, 1) / 1.118, so its upward part is 100 / 1.118 = 89.4. Two of
    // them over one step of 1/60 s give about 2.98; a missing push would halve that and leave
    // about 0.75 sideways.
    const float up = 2 * 100 / std::sqrt(1.25f) / 60;
    EXPECT_NEAR(v.x, 0, 1e-3f);
    EXPECT_NEAR(v.y, up, up * 0.02f);
}

TEST_F(TriggersTest, SwitchMovesItsOwnChildrenOutAndSetsThemGoing) {
    GameObject& sw = At("switch", {0, 0});
    auto& s = sw.AddComponent<TiggerSwitch>();
    GameObject& door = At("door", {0, 1}, &sw);
    auto& move = door.AddComponent<AutoMove>();
    move.posList = {{0, 3}};
    // Switched off first, as is the slicer below, so that finding them enabled later can only be
    // the work of Trigger.
    move.SetEnabled(false);
    GameObject& wall = At("wall", {2, 0}, &sw);
    wall.SetLayer(12);
    wall.AddComponent<engine::BoxCollider2D>();
    auto& slicer = wall.AddComponent<engine::slicing::Slicer2D>();
    slicer.SetEnabled(false);
    // The null entry must be skipped without stopping the walk, since the wall after it still has
    // to be handled.
    s.objList = {&door, nullptr, &wall};
    s.autoMove = true;
    s.transformation = true;
    s.Trigger();
    EXPECT_EQ(door.parent(), targetRoot);
    EXPECT_EQ(wall.parent(), targetRoot);
    EXPECT_TRUE(move.enabled());
    EXPECT_TRUE(slicer.enabled());
    EXPECT_EQ(wall.layer(), 0) << "a cuttable target now";
    Frames(2);
    EXPECT_EQ(GameObject::Find("switch"), nullptr);
    // Looking it up by full path also proves the new parent. The door has to leave the switch
    // before the switch is destroyed, or it would go with it.
    EXPECT_NE(GameObject::Find("Level/target/door"), nullptr) << "the children outlive the switch";
}

TEST_F(TriggersTest, SwitchStartsTriggersAndWalksChildren) {
    GameObject& sw = At("switch", {0, 0});
    auto& s = sw.AddComponent<TiggerSwitch>();
    // The group carries no switch itself and is not a child of sw, so only the list leads to it
    // and only the walk into its children finds innerSwitch.
    GameObject& group = At("group", {5, 5});
    GameObject& inner = At("inner", {5, 6}, &group);
    auto& innerSwitch = inner.AddComponent<TiggerSwitch>();
    s.objList = {&group};
    s.startTrigger = true;
    s.checkChild = true;
    s.Trigger();
    EXPECT_TRUE(innerSwitch.isBoomed) << "reached through checkChild and startTrigger";
}

TEST_F(TriggersTest, BulletEnteringADestroyingTriggerFinishesItsCutThenGoes) {
    std::vector<std::pair<Vec2, Vec2>> cuts;
    // Stands in for the real slicing: it records the end points of each cut and cuts nothing.
    LazerBullet::sliceOverride = [&](Vec2 a, Vec2 b, int, bool) {
        cuts.push_back({a, b});
        return 0;
    };
    GameObject& t = At("trigger", {3, 0});
    auto& area = t.AddComponent<engine::CircleCollider2D>();
    area.isTrigger = true;
    t.AddComponent<TiggerSwitch>().isDestroyOldLaser = true;
    GameObject& b = At("bullet", {2.9f, 0});
    auto& bullet = b.AddComponent<LazerBullet>();
    bullet.cutStartPos = {-1, 0};
    // Called directly, without a physics step, so the bullet is still exactly at 2.9 when its cut
    // is closed.
    bullet.OnTriggerEnter2D(area);
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_EQ(cuts[0].first, (Vec2{-1, 0}));
    // The last cut ends at the bullet's position, not at the trigger's centre at 3.
    EXPECT_EQ(cuts[0].second, (Vec2{2.9f, 0}));
    EXPECT_TRUE(b.IsDestroyPending());
    Frames(1);
    EXPECT_EQ(GameObject::Find("bullet"), nullptr);
    EXPECT_EQ(GameObject::Find("trigger"), nullptr);
}

// The limit is 91 / 5 = 18.2, so the last piece with its area of 16 falls below it. The area is
// looked at only every 1.2 s, which is why the test counts frames.
TEST_F(TriggersTest, SkinIsReleasedBelowAFifthAtTheNextCheck) {
    GameObject& core = Square("core", {0, 0}, 2);
    core.GetComponent<engine::slicing::Slicer2D>()->SetEnabled(false);  // as the skins leave it
    auto& skin = core.AddComponent<SkinTiggerSwitch>();
    std::vector<GameObject*> pieces;
    const float sizes[] = {5, 5, 5, 4};  // 25 + 25 + 25 + 16 = 91
    for (int i = 0; i < 4; ++i) {
        GameObject& p = At("skin" + std::to_string(i), {static_cast<float>(i), 3}, &core);
        p.AddComponent<engine::BoxCollider2D>().size = {sizes[i], sizes[i]};
        p.AddComponent<engine::slicing::Slicer2D>();
        p.AddComponent<PoligonObjAreaData>();
        pieces.push_back(&p);
    }
    Frames(1);
    EXPECT_FLOAT_EQ(skin.fullArea, 91);
    // 25 of 91 left: above a fifth, nothing happens.
    engine::Destroy(pieces[0]);
    engine::Destroy(pieces[1]);
    // With the first frame this makes 81 frames or 1.35 s, enough to pass the first check at 1.2
    // s.
    Frames(80);
    EXPECT_EQ(core.transform().childCount(), 2);
    // 16 of 91 left: released at the next 1.2 s check, not before.
    engine::Destroy(pieces[2]);
    Frames(1);
    // The second check, at 2.4 s, is the first that can see the third piece gone.
    const float checkAt = 2 * 1.2f;
    int frames = 1 + 80 + 1;
    // Stops about 0.05 s early, near frame 140 where the check falls at 144, so rounding in the
    // timer cannot bring the check forward into this wait. The ten frames that follow carry it
    // past.
    while (static_cast<float>(frames + 1) / 60 < checkAt - 0.05f) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(core.transform().childCount(), 1) << "not before the check";
    Frames(10);
    EXPECT_EQ(core.transform().childCount(), 0);
    // The pointer is still good because a released piece is moved to another parent, not
    // destroyed.
    GameObject& released = *pieces[3];
    EXPECT_EQ(released.parent(), targetRoot);
    EXPECT_EQ(released.layer(), 15);
    auto* s = released.GetComponent<engine::slicing::Slicer2D>();
    // A released piece becomes loose debris: it falls as a dynamic body but can no longer be
    // sliced or counted as skin.
    EXPECT_TRUE(s->dontSlice);
    EXPECT_FALSE(s->IsSkin);
    ASSERT_NE(released.GetComponent<engine::Rigidbody2D>(), nullptr);
    EXPECT_EQ(released.GetComponent<engine::Rigidbody2D>()->bodyType, engine::RigidbodyType2D::Dynamic);
    EXPECT_NEAR(released.transform().position().z, -0.2f, 1e-5f);
    // The switch removes itself from the core once the skin is off, so no later check runs.
    EXPECT_EQ(core.GetComponent<SkinTiggerSwitch>(), nullptr);
    EXPECT_TRUE(core.GetComponent<engine::slicing::Slicer2D>()->enabled()) << "the core is cuttable now";
}

TEST_F(TriggersTest, TriggerDataRemovesItsObjectOnceMarked) {
    GameObject& o = At("data", {0, 0});
    auto& d = o.AddComponent<TriggerData>();
    EXPECT_TRUE(d.IsEnable());
    d.SetIsEnable(false);
    EXPECT_FALSE(d.IsEnable());
    // Enabled again first, so that the false read after SetRemoved can come only from the removed
    // mark.
    d.SetIsEnable(true);
    d.SetRemoved(true);
    EXPECT_FALSE(d.IsEnable()) << "removed reads as disabled";
    Frames(2);
    EXPECT_EQ(GameObject::Find("data"), nullptr);
}

}  // namespace
