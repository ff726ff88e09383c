// World transforms and activeInHierarchy are kept between reads. After any mix of changes and reads
// they must equal, bit for bit, what walking the parent chain gives: the physics, the cuts and the
// stored level solutions were all made with the walked values.
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {

using HierarchyCacheTest = EngineTest;

// The chain walked on every read, with the arithmetic the engine has always used.
Affine2 WalkedLocalToWorld(const Transform& t) {
    float r = t.localRotation() * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    Vec3 s = t.localScale(), p = t.localPosition();
    Affine2 local{cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y};
    return t.parent() ? WalkedLocalToWorld(*t.parent()) * local : local;
}
Vec3 WalkedPosition(const Transform& t) {
    const Transform* p = t.parent();
    if (!p) return t.localPosition();
    Vec2 w = WalkedLocalToWorld(*p).Apply(t.localPosition().xy());
    return {w.x, w.y, WalkedPosition(*p).z + t.localPosition().z};
}
float WalkedRotation(const Transform& t) {
    float r = t.localRotation();
    for (const Transform* p = t.parent(); p; p = p->parent()) r += p->localRotation();
    return r;
}
Vec3 WalkedScale(const Transform& t) {
    Vec3 s = t.localScale();
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        Vec3 ps = p->localScale();
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}
bool WalkedActive(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (!p->activeSelf()) return false;
    return true;
}

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A small forest: two roots, children and grandchildren.
std::vector<GameObject*> Forest() {
    auto& a = GameObject::Create("a");
    auto& b = GameObject::Create("b");
    auto& a1 = GameObject::Create("a1", &a.transform());
    auto& a2 = GameObject::Create("a2", &a.transform());
    auto& a11 = GameObject::Create("a11", &a1.transform());
    auto& a111 = GameObject::Create("a111", &a11.transform());
    auto& b1 = GameObject::Create("b1", &b.transform());
    return {&a, &b, &a1, &a2, &a11, &a111, &b1};
}

}  // namespace

TEST_F(HierarchyCacheTest, WorldValuesMatchTheWalkedChainBitForBitThroughAnyChanges) {
    std::vector<GameObject*> all = Forest();
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> coord(-5, 5), angle(-400, 400), scale(0.25f, 3);
    std::uniform_int_distribution<std::size_t> pick(0, all.size() - 1);
    for (int step = 0; step < 400; ++step) {
        Transform& t = all[pick(rng)]->transform();
        switch (rng() % 8) {
            case 0:
                t.SetLocalPosition({coord(rng), coord(rng), coord(rng)});
                break;
            case 1:
                t.SetLocalRotation(angle(rng));
                break;
            case 2:
                t.SetLocalScale({scale(rng), -scale(rng), 1});
                break;
            case 3:
                t.SetPosition(Vec3{coord(rng), coord(rng), coord(rng)});
                break;
            case 4:
                t.SetRotation(angle(rng));
                break;
            case 5:
                t.Translate({coord(rng), coord(rng)});
                break;
            case 6: {
                // Another parent (or none); a cycle is refused with a log line and changes nothing.
                GameObject* to = rng() % 4 == 0 ? nullptr : all[pick(rng)];
                t.SetParent(to ? &to->transform() : nullptr, rng() % 2 == 0);
                break;
            }
            default:
                t.Rotate(angle(rng));
                break;
        }
        // Read some of them between changes, so later changes meet warm values.
        for (GameObject* o : all) {
            const Transform& x = o->transform();
            SCOPED_TRACE(o->name() + " after step " + std::to_string(step));
            ASSERT_TRUE(SameBits(x.LocalToWorld(), WalkedLocalToWorld(x)));
            ASSERT_TRUE(SameBits(x.position(), WalkedPosition(x)));
            ASSERT_TRUE(SameBits(x.rotation(), WalkedRotation(x)));
            ASSERT_TRUE(SameBits(x.lossyScale(), WalkedScale(x)));
            if (rng() % 3 == 0) break;
        }
    }
}

namespace {
// 1 while enabled, 0 while not; anything else is a doubled or a missed call.
struct EnableCount : Component {
    int live = 0;
    void OnEnable() override { ++live; }
    void OnDisable() override { --live; }
};
}  // namespace

TEST_F(HierarchyCacheTest, ActiveInHierarchyMatchesTheChainThroughSetActiveAndSetParent) {
    std::vector<GameObject*> all = Forest();
    std::vector<EnableCount*> logs;
    for (GameObject* o : all) logs.push_back(&o->AddComponent<EnableCount>());
    std::mt19937 rng(5);
    std::uniform_int_distribution<std::size_t> pick(0, all.size() - 1);
    for (int step = 0; step < 300; ++step) {
        GameObject& o = *all[pick(rng)];
        if (rng() % 3 == 0) {
            GameObject* to = rng() % 4 == 0 ? nullptr : all[pick(rng)];
            o.transform().SetParent(to ? &to->transform() : nullptr);
        } else {
            o.SetActive(rng() % 2 == 0);
        }
        // Made under whatever parent it picked: a new object reads its parent's state at once.
        if (step % 50 == 0) all.push_back(&GameObject::Create("new", &all[pick(rng)]->transform()));
        for (std::size_t i = 0; i < all.size(); ++i) {
            SCOPED_TRACE(all[i]->name() + " after step " + std::to_string(step));
            ASSERT_EQ(all[i]->activeInHierarchy(), WalkedActive(*all[i]));
            // Callbacks track the state: enabled exactly while active in the hierarchy.
            if (i < logs.size()) {
                ASSERT_EQ(logs[i]->live, WalkedActive(*all[i]) ? 1 : 0);
            }
        }
    }
}

// A callback that turns its own object back on while the parent goes off: the object stays
// inactive (its parent is), and everything below sees that at once.
TEST_F(HierarchyCacheTest, CallbackThatReactivatesDuringDeactivationLeavesTheCacheRight) {
    struct Stubborn : Component {
        void OnDisable() override { gameObject().SetActive(true); }
    };
    auto& root = GameObject::Create("root");
    auto& mid = GameObject::Create("mid", &root.transform());
    auto& leaf = GameObject::Create("leaf", &mid.transform());
    mid.AddComponent<Stubborn>();
    auto& log = leaf.AddComponent<EnableCount>();
    mid.SetActive(false);
    EXPECT_TRUE(mid.activeSelf());
    EXPECT_TRUE(mid.activeInHierarchy());
    EXPECT_TRUE(leaf.activeInHierarchy());
    EXPECT_EQ(log.live, 1);
    root.SetActive(false);
    EXPECT_FALSE(mid.activeInHierarchy());
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_EQ(log.live, 0);
}
