/*
 * Checks how a bullet flies, bounces, cuts and gets its look. The fixture replaces the slicing
 * with a recorder, so a cut ends up in the cuts list and reports piecesPerCut new pieces without
 * needing a target. Some cases fire a cannon between walls and step frames, while others call the
 * bullet's collision or slicing method directly with made-up input. Since a cut starts where the
 * previous one ended, the recorded list traces the bullet's path.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GameplayBuild.hpp"
#include "GameplayFixture.hpp"
#include "engine/physics/Collision2D.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/gameplay/LazerBullet.hpp"

namespace {

using engine::Vec2;
using game::LazerBullet;
using gameplay_test::MakeCannon;
using gameplay_test::MakeWall;

struct Cut {
    Vec2 a, b;
    int color;
};

class LazerBulletTest : public GameplayTest {
  protected:
    LazerBulletTest() {
        // The hook is a static member, so it also catches cuts from bullets the cannon creates,
        // which a test never gets to configure.
        LazerBullet::sliceOverride = [this](Vec2 a, Vec2 b, int color, bool) {
            cuts.push_back({a, b, color});
            return piecesPerCut;
        };
    }
    // Looks only for names ending in 1 and 6, the colours given at a low combo and to automatic
    // shots, so a bullet of another colour is not found. The flight loops take null to mean that
    // the bullet has gone.
    LazerBullet* FindBullet() {
        for (auto* o : {engine::GameObject::Find("LazerBullet1"), engine::GameObject::Find("LazerBullet6")})
            if (o) return o->GetComponent<LazerBullet>();
        return nullptr;
    }
    std::vector<Cut> cuts;
    // At zero a cut counts as having made nothing, so combo and events stay untouched until a case
    // raises it.
    int piecesPerCut = 0;
};

TEST_F(LazerBulletTest, WallOnLayer12ReflectsAndCutsFromTheCannonCentre) {
    // The wall is centred at x = -3 and 0.5 wide, so its near face is at -2.75, where the first
    // cut has to end.
    MakeWall({-3, 0}, {0.5f, 10}, 12);
    auto& cannon = MakeCannon(nullptr, {0, 0}, {-1, 0});
    cannon.Shoot(false);
    LazerBullet* bullet = FindBullet();
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->color, 1);
    // The frame limit turns a bullet that never hits into a failed assertion instead of an endless
    // loop.
    for (int i = 0; i < 30 && cuts.empty(); ++i) Frames(1);
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_NEAR(cuts[0].a.x, 0, 1e-4);
    EXPECT_NEAR(cuts[0].a.y, 0, 1e-4);
    EXPECT_NEAR(cuts[0].b.x, -2.75, 0.1);
    EXPECT_NEAR(cuts[0].b.y, 0, 0.05);
    EXPECT_NEAR(bullet->moveDir.x, 1, 1e-4);
    EXPECT_NEAR(bullet->moveDir.y, 0, 1e-4);
    // A fresh bullet has 100 bounces, and this one used the first.
    EXPECT_EQ(bullet->changeDirTime, 99);

    // Out of the field on the right: a last cut from the hit point, then it is gone.
    for (int i = 0; i < 30 && FindBullet(); ++i) Frames(1);
    EXPECT_EQ(FindBullet(), nullptr);
    ASSERT_EQ(cuts.size(), 2u);
    EXPECT_EQ(cuts[1].a, cuts[0].b);
    // The closing cut reaches beyond x = 15, so whatever lies between the wall and the field's
    // edge is cut as well.
    EXPECT_GT(cuts[1].b.x, 15);
}

TEST_F(LazerBulletTest, TheHundredthBounceStillCutsThenEndsTheBullet) {
    // The walls' inner faces are at -1.5 and 1.5, which gives a short path of 3 units, so that all
    // hundred bounces fit into the 400 frames below.
    MakeWall({-1.75f, 0}, {0.5f, 10}, 12);
    MakeWall({1.75f, 0}, {0.5f, 10}, 14);
    MakeCannon(nullptr, {0, 0}, {-1, 0}).Shoot(false);
    for (int i = 0; i < 400 && FindBullet(); ++i) Frames(1);
    EXPECT_EQ(FindBullet(), nullptr);
    ASSERT_EQ(cuts.size(), 100u) << "one cut per bounce, none after the last";
    // Exact equality is intended: a gap between two cuts would leave a strip of the target uncut.
    for (std::size_t i = 1; i < cuts.size(); ++i) EXPECT_EQ(cuts[i].a, cuts[i - 1].b) << "cut " << i;
    EXPECT_NEAR(std::abs(cuts.back().b.x), 1.5, 0.1) << "the last cut ends on a wall";
}

TEST_F(LazerBulletTest, OnlyWallLayersReflect) {
    auto& obj = engine::GameObject::Create("bullet");
    auto& bullet = obj.AddComponent<LazerBullet>();
    bullet.moveDir = {-1, 0};
    auto& other = engine::GameObject::Create("target");
    engine::Collision2D c;
    c.gameObject = &other;
    // The contact point is followed by its normal. Reflecting (-1, 0) about the normal (1, 0)
    // gives (1, 0), the direction expected from the wall layers.
    c.contacts.push_back({{-2, 0}, {1, 0}});
    for (int layer : {0, 8, 9, 11, 15}) {
        other.SetLayer(layer);
        bullet.OnCollisionEnter2D(c);
        EXPECT_EQ(bullet.moveDir, (Vec2{-1, 0})) << "layer " << layer;
    }
    EXPECT_TRUE(cuts.empty());
    EXPECT_EQ(bullet.changeDirTime, 100);

    for (int layer : {10, 12, 14}) {
        other.SetLayer(layer);
        // Reset for each layer, because the bounce before has already turned the bullet round and
        // reflecting it again would give (-1, 0).
        bullet.moveDir = {-1, 0};
        bullet.OnCollisionEnter2D(c);
        EXPECT_EQ(bullet.moveDir, (Vec2{1, 0})) << "layer " << layer;
    }
    EXPECT_EQ(cuts.size(), 3u);

    // A contact without points turns the bullet at random: no cut, no bounce counted.
    c.contacts.clear();
    other.SetLayer(12);
    bullet.OnCollisionEnter2D(c);
    EXPECT_EQ(cuts.size(), 3u);
    // Three wall bounces were counted, 100 - 3 = 97, and the contact without points left the
    // number alone.
    EXPECT_EQ(bullet.changeDirTime, 97);
}

TEST_F(LazerBulletTest, CutsThatMakePiecesRaiseTheComboAndAnnounceIt) {
    auto& lm = engine::GameObject::Create("GameManager").AddComponent<game::LaserManager>();
    lm.SetEnabled(false);
    RecordEvents();
    auto& bullet = engine::GameObject::Create("bullet").AddComponent<LazerBullet>();
    bullet.SlicePoints({0, 0}, {1, 0});
    EXPECT_EQ(lm.SumCombo, 0);
    EXPECT_TRUE(events.empty()) << "a cut that makes nothing sends nothing";

    piecesPerCut = 3;
    // The combo rises by the number of pieces, not by one per cut, and the combo event goes out
    // before the percent event.
    bullet.SlicePoints({0, 0}, {1, 0});
    EXPECT_EQ(lm.SumCombo, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"GE_FlushCombo", "GE_FlushClickpercent"}));
}

TEST_F(LazerBulletTest, ColourAndSizeComeFromTheComboAtFiring) {
    auto& lm = engine::GameObject::Create("GameManager").AddComponent<game::LaserManager>();
    lm.SetEnabled(false);
    auto& cannon = MakeCannon(nullptr, {0, 0}, {0, 1});
    struct Case {
        int combo;
        bool autoShot;
        int minColor, maxColor;
        bool big;
    };
    // Below a combo of 20 the colour is 1, and from 20 on it is one of 2 to 4. Automatic shots
    // take 6 whatever the combo is. Size is decided separately: from 50 on the bullet is big, for
    // both kinds of shot.
    const Case cases[] = {{19, false, 1, 1, false},
                          {20, false, 2, 4, false},
                          {50, false, 2, 4, true},
                          {0, true, 6, 6, false},
                          {60, true, 6, 6, true}};
    for (const auto& c : cases) {
        lm.SumCombo = c.combo;
        // The colour can differ from shot to shot within its range, so several shots are tried and
        // checked against bounds rather than one value.
        for (int shot = 0; shot < 6; ++shot) {
            cannon.Shoot(c.autoShot);
            auto* root = game::LaserManager::laserRoot.get();
            ASSERT_GT(root->childCount(), 0);
            // New bullets are appended under laserRoot, so the last child is the one just fired.
            auto* b = root->GetChild(root->childCount() - 1)->gameObject().GetComponent<LazerBullet>();
            EXPECT_GE(b->color, c.minColor) << "combo " << c.combo;
            EXPECT_LE(b->color, c.maxColor) << "combo " << c.combo;
            EXPECT_EQ(b->IsBig, c.big) << "combo " << c.combo;
            EXPECT_EQ(b->cutStartPos, (Vec2{0, 0}));
        }
    }
    // A big bullet stays big when the combo falls afterwards.
    lm.SumCombo = 50;
    cannon.Shoot(false);
    auto* root = game::LaserManager::laserRoot.get();
    auto* b = root->GetChild(root->childCount() - 1)->gameObject().GetComponent<LazerBullet>();
    lm.SumCombo = 0;
    Frames(1);
    EXPECT_TRUE(b->IsBig);
}

}  // namespace
