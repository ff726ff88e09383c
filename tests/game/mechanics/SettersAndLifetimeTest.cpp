// The level-building setters' layouts, their run-time removal, and the lifetime helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "MechanicsFixture.hpp"
#include "engine/tween/PathTween.hpp"
#include "game/gameplay/AutoRotation.hpp"
#include "game/mechanics/AutoDestroy.hpp"
#include "game/mechanics/AutoMove.hpp"
#include "game/mechanics/DirSettingCompent.hpp"
#include "game/mechanics/ObjectHide.hpp"
#include "game/mechanics/PathString.hpp"
#include "game/mechanics/SmartCodeHelper.hpp"
#include "game/mechanics/SmartSetAutoRotation.hpp"
#include "game/mechanics/SmartSetDoorOpen.hpp"
#include "game/mechanics/SmartSetGridPos.hpp"
#include "game/mechanics/SmartSetPos.hpp"
#include "game/mechanics/SmartSetRoundPos.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using namespace game;

// Builds a setter over numbered children and calls its layout method directly, so a layout is
// checked without a frame running.
class SettersTest : public MechanicsTest {
  protected:
    template <class T>
    T& Setter(int children, Vec2 at = {0, 0}) {
        GameObject& o = At("setter", at);
        // Children come before the component, so they exist when the setter is added. They start
        // on the setter's own position, which is local zero.
        for (int i = 0; i < children; ++i) At(std::string("c").append(std::to_string(i)), at, &o);
        return o.AddComponent<T>();
    }
    static Vec2 Pos(const engine::Component& setter, int i) {
        // Local position, for layouts given relative to the setter; World below serves those
        // placed around a point in the world.
        return setter.transform().GetChild(i)->localPosition().xy();
    }
    static Vec2 World(const engine::Component& setter, int i) {
        return setter.transform().GetChild(i)->position().xy();
    }
};

void ExpectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}

TEST_F(SettersTest, LineAndGrid) {
    auto& line = Setter<SmartSetPos>(3);
    line.startPos = {1, 2};
    line.XposOffset = 0.5f;
    line.YposOffset = -1;
    line.SetPos();
    // Child 2 is two steps along: x = 1 + 2 * 0.5 = 2 and y = 2 + 2 * -1 = 0.
    ExpectNear(Pos(line, 2), {2, 0}, "line child 2");

    auto& grid = Setter<SmartSetGridPos>(12);
    grid.startPos = {-2, 3};
    grid.GridX = 5;
    grid.XposOffset = grid.YposOffset = 1;
    grid.SetPos();
    for (int i = 0; i < 12; ++i)
        ExpectNear(Pos(grid, i), {-2.0f + static_cast<float>(i % 5), 3.0f - static_cast<float>(i / 5)},
                   "grid");
    // Zero columns must not reach the division by the column count. All twelve stay in one row, so
    // child 11 is at x = -2 + 11 = 9.
    grid.GridX = 0;
    grid.SetPos();
    ExpectNear(Pos(grid, 11), {9, 3}, "GridX 0 is one row");
}

TEST_F(SettersTest, RoundPositionsAndFacing) {
    auto& full = Setter<SmartSetRoundPos>(4, {1, 1});
    full.radios = 2;
    full.SetRotatePos();
    // Angles run clockwise from straight up. A full circle is divided by the number of children,
    // 360 / 4 = 90, so the last does not land on the first.
    const Vec2 want[] = {{1, 3}, {3, 1}, {1, -1}, {-1, 1}};  // up, right, down, left
    for (int i = 0; i < 4; ++i) ExpectNear(World(full, i), want[i], "full circle");
    EXPECT_NEAR(full.transform().GetChild(1)->localRotation(), -90, 1e-4f) << "faces the centre";

    auto& arc = Setter<SmartSetRoundPos>(3);
    // An open arc includes both ends, so three children have two gaps of 90 / 2 = 45 degrees.
    arc.endRotation = 90;
    arc.radios = 1;
    arc.rotateOffset = 10;
    arc.SetRotatePos();
    const float s = std::sqrt(0.5f);
    ExpectNear(World(arc, 0), {0, 1}, "0 degrees");
    ExpectNear(World(arc, 1), {s, s}, "45 degrees");
    ExpectNear(World(arc, 2), {1, 0}, "90 degrees");
    // The facing is minus the angle plus the offset: -90 + 10 = -80.
    EXPECT_NEAR(arc.transform().GetChild(2)->localRotation(), -80, 1e-4f);
}

TEST_F(SettersTest, SwingingFan) {
    auto& fan = Setter<SmartSetAutoRotation>(3);
    fan.startRotation = 20;
    fan.Offset = 10;
    fan.rotateSpeed = 2;
    fan.SetPos();
    // The first child stays still as the fixed edge of the fan, so it gets no rotation component.
    EXPECT_EQ(fan.transform().GetChild(0)->gameObject().GetComponent<AutoRotation>(), nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(fan.transform().GetChild(i)->localRotation(), 20);
    auto* r2 = fan.transform().GetChild(2)->gameObject().GetComponent<AutoRotation>();
    ASSERT_NE(r2, nullptr);
    EXPECT_TRUE(r2->IsYOYORotate && r2->IsWaitRotate);
    EXPECT_FLOAT_EQ(r2->rotate, 2);
    EXPECT_FLOAT_EQ(r2->MoveRoate, 20);
    EXPECT_FLOAT_EQ(r2->YoyoRoate, 20);
    // The pause is five frames times (children - index): one share for child 2, two for child 1,
    // which is about 0.083 s and 0.167 s.
    EXPECT_NEAR(r2->WaitRotateLastTime, 5 * 0.0166666f * 1, 1e-6f);
    auto* r1 = fan.transform().GetChild(1)->gameObject().GetComponent<AutoRotation>();
    EXPECT_NEAR(r1->WaitRotateLastTime, 5 * 0.0166666f * 2, 1e-6f) << "inner children pause longer";
}

TEST_F(SettersTest, DoorPairsOpenApartAndEndTheirRoundsTogether) {
    auto& doors = Setter<SmartSetDoorOpen>(4);
    for (int i = 0; i < 4; ++i)
        doors.transform().GetChild(i)->SetLocalPosition({static_cast<float>(i), 2, 0});
    doors.Offset = 1;
    doors.OffsetDoors = 0.1f;
    doors.SetPos();
    struct Want {
        Vec2 open;
        float delay, endDelay;
    };
    // Even children open towards negative x and odd ones towards positive x. Pair 1 starts 0.1 s
    // after pair 0, and pair 0 rests 0.1 s longer at the end, so delay and end delay add up to 0.1
    // for both and the pairs stay in step.
    const Want want[] = {{{-1, 2}, 0, 0.1f}, {{2, 2}, 0, 0.1f}, {{1, 2}, 0.1f, 0}, {{4, 2}, 0.1f, 0}};
    for (int i = 0; i < 4; ++i) {
        auto* m = doors.transform().GetChild(i)->gameObject().GetComponent<AutoMove>();
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->posList.size(), 2u);
        ExpectNear(m->posList[0], want[i].open, "open");
        ExpectNear(m->posList[1], {static_cast<float>(i), 2}, "closed");
        EXPECT_NEAR(m->delayTime, want[i].delay, 1e-6f) << i;
        EXPECT_NEAR(m->enddelayTime, want[i].endDelay, 1e-6f) << i;
        EXPECT_TRUE(m->LockY);
        EXPECT_FALSE(m->LockX);
        EXPECT_EQ(m->PosIndex, 0);
    }

    auto& open = Setter<SmartSetDoorOpen>(2);
    open.Offset = 0.5f;
    open.changeX = false;
    open.isStartOpen = true;
    open.SetPos();
    ExpectNear(Pos(open, 1), {0, 0.5f}, "starts open");
    // The door already stands on entry 0, the open position, so its first move must go to entry 1,
    // the closed one.
    EXPECT_EQ(open.transform().GetChild(1)->gameObject().GetComponent<AutoMove>()->PosIndex, 1);
}

TEST_F(SettersTest, SettersRemoveThemselvesAndLeaveTheLayoutAlone) {
    auto& grid = Setter<SmartSetGridPos>(2);
    // A position the grid would never give, so a layout run at start-up would show.
    grid.transform().GetChild(1)->SetLocalPosition({7, 7, 0});
    // The object is kept because the reference to the setter is no longer valid once it has
    // removed itself.
    GameObject& o = grid.gameObject();
    Frames(1);
    EXPECT_EQ(o.GetComponent<SmartSetGridPos>(), nullptr);
    ExpectNear(o.transform().GetChild(1)->localPosition().xy(), {7, 7}, "stored position kept");
}

TEST_F(SettersTest, HelpersAndMarkers) {
    GameObject& o = At("thing", {0, 0});
    SmartCodeHelper::SetScale(&o, 2);
    EXPECT_EQ(o.transform().localScale(), (engine::Vec3{2, 2, 2}));
    GameObject* waiter = SmartCodeHelper::setDelayActive(0.1f, &o);
    ASSERT_NE(waiter, nullptr);
    EXPECT_FALSE(o.activeSelf());
    // 0.1 s is 6 frames; ten leave some margin.
    Frames(10);
    EXPECT_TRUE(o.activeSelf());
    EXPECT_EQ(SmartCodeHelper::PlayEffect("No/Such/Template", {1, 1}), nullptr);

    GameObject& a = At("a", {1, 1});
    GameObject& b = At("b", {4, 5});
    auto& dir = At("dir", {0, 0}).AddComponent<DirSettingCompent>();
    dir.StartPosObject = &a;
    dir.DirPosObject = &b;
    ExpectNear(dir.GetStartPos(), {1, 1}, "start");
    // From {1, 1} to {4, 5} is {3, 4}, of length 5, which gives {0.6, 0.8}.
    ExpectNear(dir.GetDir(), {0.6f, 0.8f}, "direction");
    // A fresh calculation would now give equal x and y, so the old answer proves that the first
    // one is kept.
    b.transform().SetPosition(Vec2{9, 9});
    ExpectNear(dir.GetDir(), {0.6f, 0.8f}, "cached once");
}

TEST_F(SettersTest, PathStringLogsThePathRelativeToItsObject) {
    GameObject& o = engine::GameObject::Create("path");
    o.transform().SetPosition(Vec2{1, 1});
    // Holds back Awake until the waypoints are set and both components are added; otherwise the
    // path could be read while still empty.
    engine::AwakeSuspension building;
    auto& tween = o.AddComponent<engine::PathTween>();
    tween.waypoints = {{1, 2.5f, 0}, {3, 1, 0}};
    tween.autoPlay = false;
    auto& ps = o.AddComponent<PathString>();
    building.Wake(o);
    // Each waypoint minus the object's position {1, 1}, x and y only: {1, 2.5} gives 0,1.5 and {3,
    // 1} gives 2,0.
    EXPECT_EQ(ps.pathString, "0,1.5,2,0");
    EXPECT_TRUE(log_.Contains("pathString=0,1.5,2,0"));
    At("bare", {0, 0}).AddComponent<PathString>();
    EXPECT_TRUE(log_.Contains("pathString="));
}

TEST_F(SettersTest, AutoDestroyAtZeroGoesOnItsFirstFrame) {
    At("gone", {0, 0}).AddComponent<AutoDestroy>().destroyTime = 0;
    At("later", {0, 0}).AddComponent<AutoDestroy>().destroyTime = 0.5f;
    Frames(1);
    EXPECT_EQ(GameObject::Find("gone"), nullptr);
    // 30 frames have now run, exactly 0.5 s, and the object is still there; three more take it
    // past its time.
    Frames(29);
    EXPECT_NE(GameObject::Find("later"), nullptr);
    Frames(3);
    EXPECT_EQ(GameObject::Find("later"), nullptr);
}

TEST_F(SettersTest, HidingTwiceThenShowingOnceRestoresThePosition) {
    GameObject& o = At("shy", {2, 3});
    ObjectHide::SetVisible(&o, true);
    EXPECT_EQ(o.transform().localPosition(), (engine::Vec3{2, 3, 0})) << "showing a visible object keeps it";
    ObjectHide::SetVisible(&o, false);
    // The second call must not store the far-away position as the one to return to, or showing the
    // object would leave it there.
    ObjectHide::SetVisible(&o, false);
    EXPECT_EQ(o.transform().localPosition(), ObjectHide::FarAwayPos);
    ObjectHide::SetVisible(&o, true);
    EXPECT_EQ(o.transform().localPosition(), (engine::Vec3{2, 3, 0}));
    ObjectHide::SetVisible(nullptr, false);  // nothing to hide
}

}  // namespace
