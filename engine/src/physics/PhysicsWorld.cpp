/*
 * Runs the 2D simulation on Box2D and keeps it matched to the components. Before a step or a
 * query, Sync copies changed poses, fields and shapes into Box2D; after a step, the poses of
 * moving bodies are written back. Box2D's contact callbacks only record events, and Flush hands
 * them to components once Box2D has returned. The pairs map, shared by both sides, counts touching
 * fixtures per two colliders, and suspendEnds marks the times when a contact is expected to come
 * back after a rebuild.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "HullShape.hpp"
#include "engine/core/Assert.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Joint2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace engine {

namespace {

b2Vec2 B(Vec2 v) {
    return {v.x, v.y};
}
Vec2 V(b2Vec2 v) {
    return {v.x, v.y};
}

// BuildFixtures stores the collider's address in each fixture it makes. The cast has no type
// check, so a fixture in this world must carry a Collider2D pointer or zero.
Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

b2BodyType TypeOf(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

// Maps world points into the frame of a body at `xf`, after `localToWorld`.
Affine2 IntoBody(const b2Transform& xf, const Affine2& localToWorld) {
    float c = xf.q.c, s = xf.q.s;
    // The inverse of a rigid transform: the transposed rotation, and the negated position turned
    // by it. For a body at (3, 0) turned by 90 degrees, c = 0 and s = 1, so the offset is (0, 3)
    // and the world point (3, 2) becomes (2, 0) in the body's frame.
    Affine2 inv{c, -s, s, c, -(c * xf.p.x + s * xf.p.y), -(-s * xf.p.x + c * xf.p.y)};
    return inv * localToWorld;
}

// The slack is absolute near zero and relative for large values: about 2e-5 around 1 and about
// 0.01 around 1000. An exact comparison would take the rounding in IntoBody for a changed shape
// and rebuild fixtures over and over. A NaN counts as not close, so callers test Finite first.
bool Close(const Affine2& x, const Affine2& y) {
    auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-5f * (1 + std::fabs(a)); };
    return near(x.a, y.a) && near(x.b, y.b) && near(x.c, y.c) && near(x.d, y.d) && near(x.tx, y.tx) &&
           near(x.ty, y.ty);
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

bool Finite(const Affine2& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

// A mask of 5 has bits 0 and 2 set and accepts layers 0 and 2. The range test keeps the shift
// defined, and it means a layer outside 0 to 31 matches no mask, not even -1.
bool InMask(int layer, int mask) {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u);
}

// A far but finite end for "infinite" rays; the play field is a few dozen units across.
constexpr float kMaxRayLength = 1e5f;

}  // namespace

// The component lists below hold plain pointers that steps, queries and the destructor follow, so
// a component has to be taken out through the Remove calls before it dies.
struct PhysicsWorld::Impl : b2ContactListener, b2DestructionListener {
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    // What is known about two colliders that touch. An entry can also stay with a count of zero:
    // while suspended after a rebuild, or after SweepTriggers added it for a trigger that was
    // flown through, until Flush handles the exit.
    struct Pair {
        int count = 0;           // touching fixture pairs between the two colliders
        bool suspended = false;  // shapes are being rebuilt: the contact may come straight back
        bool entered = false;    // the enter has been delivered
        // Set when the contact begins and reused for its exit, so both are delivered as the same
        // kind.
        bool trigger = false;
    };
    // A contact change waiting for delivery. It copies the contact data because the b2Contact may
    // be gone by then, and holds the colliders as Refs so that Flush can tell when an earlier
    // callback destroyed one.
    struct Event {
        bool begin = false, trigger = false, entered = false;
        bool passed = false;  // exit of a trigger crossed within one step
        Key key;
        Ref<Collider2D> a, b;
        std::array<ContactPoint2D, b2_maxManifoldPoints> points;  // normals point from a towards b
        int pointCount = 0;
        Vec2 velA, velB;
    };

    PhysicsSettings settings;
    std::unique_ptr<b2World> world;
    std::vector<Rigidbody2D*> bodies;  // in the order they were added, for repeatable runs
    // Sorted by seq_, which FindCollider's binary search depends on.
    std::vector<Collider2D*> colliders;
    std::vector<Joint2D*> joints;  // enabled, in the order they were enabled
    b2Body* ground = nullptr;      // the other side of joints held by a point of the world
    std::map<Key, Pair> pairs;
    std::vector<Event> events;
    // Starts at 1 because a seq_ of 0 marks a collider that is not in the world.
    std::uint64_t nextSeq = 1;
    std::int64_t steps = 0;
    // While true, EndContact parks a finished pair as suspended and queues no exit. Whoever sets
    // it must reset it, or real exits would be held back.
    bool suspendEnds = false;
    // Scratch kept between steps, so a steady step allocates nothing.
    std::vector<Joint2D*> pendingJoints;

    explicit Impl(PhysicsSettings s) : settings(std::move(s)) { MakeWorld(); }

    // Components can outlive the world, so their pointers into it are cleared here. The Box2D
    // objects themselves go when the world member is destroyed after this body has run.
    ~Impl() override {
        for (auto* c : colliders) {
            c->fixtures_.clear();
            c->ownBody_ = nullptr;
            c->body_ = nullptr;
        }
        for (auto* rb : bodies) rb->body_ = nullptr;
        for (auto* j : joints) j->joint_ = nullptr;
    }

    void MakeWorld() {
        world = std::make_unique<b2World>(B(settings.gravity));
        // Listeners belong to a single b2World, so a rebuilt world needs them set again before
        // anything can touch in it.
        world->SetContactListener(this);
        world->SetDestructionListener(this);
        b2BodyDef def;
        // A default definition gives a static body at the origin. It has no fixtures and no
        // component behind it, and is replaced together with the world.
        ground = world->CreateBody(&def);
    }

    // ---- joints ----

    // Box2D drops the joints of a body it destroys: such a joint is broken.
    void SayGoodbye(b2Joint* joint) override {
        auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer);
        if (!j) return;
        std::erase(joints, j);
        j->Forget(true);
    }
    // Nothing to record: the code that destroys a body here takes its colliders' fixtures off
    // first.
    void SayGoodbye(b2Fixture*) override {}

    void BuildJoints() {
        // A copy: building may drop joints from the list.
        pendingJoints.assign(joints.begin(), joints.end());
        for (Joint2D* j : pendingJoints) {
            if (j->joint_) continue;
            auto* own = j->GetComponent<Rigidbody2D>();
            // Not an error: the joint stays in the list and is tried again at the next Sync. The
            // same goes for a connected body that is not in the world yet.
            if (!own || !own->body_) continue;
            Rigidbody2D* other = j->connectedBody.get();
            // The joint had a partner when it was added and the partner is gone since. Without
            // this test the null would read as a joint to the world, and the body would be pinned
            // to the ground.
            if (j->wasConnected_ && !other) {
                std::erase(joints, j);
                j->Forget(true);
                continue;
            }
            if (other && !other->body_) continue;
            b2Body* a = own->body_;
            b2Body* b = other ? other->body_ : ground;
            // Box2D asserts when both ends of a joint are the same body.
            if (a == b) {
                log::Warn("{} on \"{}\": joins its body to itself; dropped", j->TypeName(), j->name());
                std::erase(joints, j);
                j->Forget(true);
                continue;
            }
            j->joint_ = j->Make(*world, a, b, j->WorldAnchor(), j->WorldConnectedAnchor());
            if (j->joint_) j->joint_->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(j);
        }
    }

    // ---- contacts (inside Box2D: record only) ----

    static Key KeyOf(const Collider2D* a, const Collider2D* b) {
        return a->seq_ < b->seq_ ? Key{a->seq_, b->seq_} : Key{b->seq_, a->seq_};
    }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider2D* ca = ColliderOf(fa);
        Collider2D* cb = ColliderOf(fb);
        if (!ca || !cb || ca == cb) return;
        Key key = KeyOf(ca, cb);
        // Creates the entry with a count of zero on the first touch. If two pieces of one collider
        // touch another, the count goes 1, 2 and only the first queues an enter; as they part it
        // goes 1, 0 and the exit is queued at 0.
        Pair& p = pairs[key];
        if (p.count++ > 0) return;  // another piece of the same two colliders already touches
        // The contact came back after a rebuild. The earlier enter still stands, so nothing is
        // queued and the entered flag is kept.
        if (p.suspended) {
            p.suspended = false;
            return;
        }
        p.trigger = fa->IsSensor() || fb->IsSensor();
        p.entered = false;
        Event e;
        e.begin = true;
        e.trigger = p.trigger;
        e.key = key;
        e.a = ca;
        e.b = cb;
        // Box2D computes no contact points for sensors, so a trigger event carries neither points
        // nor velocities.
        if (!e.trigger) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            int n = contact->GetManifold()->pointCount;
            for (int i = 0; i < n; ++i) e.points[std::size_t(i)] = {V(wm.points[i]), V(wm.normal)};
            e.pointCount = n;
            // Read now because the solver may change the velocities before the event is delivered.
            e.velA = V(fa->GetBody()->GetLinearVelocity());
            e.velB = V(fb->GetBody()->GetLinearVelocity());
        }
        events.push_back(std::move(e));
    }

    void EndContact(b2Contact* contact) override {
        Collider2D* ca = ColliderOf(contact->GetFixtureA());
        Collider2D* cb = ColliderOf(contact->GetFixtureB());
        if (!ca || !cb || ca == cb) return;
        auto it = pairs.find(KeyOf(ca, cb));
        SHARDFALL_ASSERT(it != pairs.end() && it->second.count > 0,
                         "a contact ended between two colliders that had no touching pair counted");
        if (it == pairs.end() || it->second.count <= 0) return;
        if (--it->second.count > 0) return;
        // The entry waits at a count of zero. BeginContact revives it if the shapes touch again,
        // otherwise ExpireSuspended turns it into an exit.
        if (suspendEnds) {
            it->second.suspended = true;
            return;
        }
        events.push_back(ExitOf(it->first, it->second, ca, cb));
        pairs.erase(it);
    }

    // Copies the flags out of the pair because the callers erase it right after, and Flush later
    // has to know whether the enter was ever delivered.
    static Event ExitOf(Key key, const Pair& p, Collider2D* a, Collider2D* b) {
        Event e;
        e.begin = false;
        e.trigger = p.trigger;
        e.entered = p.entered;
        e.key = key;
        e.a = a;
        e.b = b;
        return e;
    }

    // Shapes rebuilt before the step that did not touch again: their contact really ended.
    void ExpireSuspended() {
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->second.suspended && it->second.count == 0) {
                Collider2D* a = FindCollider(it->first.first);
                Collider2D* b = FindCollider(it->first.second);
                // A collider that has left the world since is not found, and the pair is then
                // dropped without an event.
                if (a && b) events.push_back(ExitOf(it->first, it->second, a, b));
                it = pairs.erase(it);
            } else {
                it->second.suspended = false;
                ++it;
            }
        }
    }

    // Gives null for a number that is no longer listed, as removed colliders are erased from the
    // list and numbers are not used again.
    Collider2D* FindCollider(std::uint64_t seq) const {
        auto it = std::lower_bound(colliders.begin(), colliders.end(), seq,
                                   [](const Collider2D* c, std::uint64_t s) { return c->seq_ < s; });
        return it != colliders.end() && (*it)->seq_ == seq ? *it : nullptr;
    }

    // ---- delivery (after the step, outside Box2D) ----

    static bool Receives(const Collider2D& c) {
        // Tested at delivery, separately for each side, so a callback can still silence a collider
        // that appears later in the batch. Attach uses the same test to decide which colliders may
        // get fixtures.
        return !c.IsDestroyPending() && !c.gameObject().IsDestroyPending() && c.isActiveAndEnabled();
    }

    // Storage of the lists a delivery builds, kept between steps. Each delivery takes it and gives
    // it back; one made inside a callback finds it taken and builds its own.
    // Held as plain objects: each was a component when taken, so a live one still is, and reading
    // the handle needs no type check.
    std::vector<Ref<Object>> receiverScratch;
    std::vector<Collider2D*> foundColliders;  // AddBody's, kept between bodies
    std::vector<ContactPoint2D> contactScratch;

    // Calls `call` on each live, enabled component of the collider's object (and its body's) but
    // those whose type leaves `hook` alone.
    template <class Fn>
    void ForEachReceiver(Collider2D& self, Component::ContactHook hook, Fn&& call) {
        // Receivers are gathered as handles before the first call, since a callback may add or
        // remove components and disturb the list being walked.
        std::vector<Ref<Object>> targets;
        targets.swap(receiverScratch);
        targets.clear();
        auto collect = [&](GameObject& o) {
            for (auto& c : o.components())
                if (c.get() != &o.transform() && !c->LeavesContactHookAlone(hook))
                    targets.emplace_back(c.get());
        };
        collect(self.gameObject());
        // A collider on the body's own object would otherwise have its components called twice.
        if (self.body_ && &self.body_->gameObject() != &self.gameObject()) collect(self.body_->gameObject());
        for (auto& r : targets) {
            auto* c = static_cast<Component*>(r.get());
            // Tested again just before the call: an earlier receiver may have destroyed or
            // disabled this one, and a destroyed one reads as null.
            if (c && c->isActiveAndEnabled()) call(*c);
        }
        // Emptied before it is handed back, so the scratch keeps its storage but no handles.
        targets.clear();
        receiverScratch.swap(targets);
    }

    // Delivers one side of an event, with self receiving it. Stored normals point from a to b and
    // are turned to point from the other collider towards self. If A moves at (3, 0) into a
    // resting B with normal (1, 0), A gets the normal (-1, 0) and relative velocity (-3, 0), while
    // B gets (1, 0) and (3, 0).
    void Send(const Event& e, Collider2D& self, Collider2D& other, bool selfIsA) {
        if (e.trigger) {
            ForEachReceiver(self, e.begin ? Component::kTriggerEnterHook : Component::kTriggerExitHook,
                            [&](Component& c) {
                                if (e.begin)
                                    c.OnTriggerEnter2D(other);
                                else
                                    c.OnTriggerExit2D(other);
                            });
            return;
        }
        Collision2D col;
        col.collider = &other;
        col.otherCollider = &self;
        col.gameObject = &other.gameObject();
        // Null when the other collider sits on a static body of its own.
        col.rigidbody = other.body_;
        col.contacts.swap(contactScratch);
        col.contacts.clear();
        for (int i = 0; i < e.pointCount; ++i) {
            const ContactPoint2D& p = e.points[std::size_t(i)];
            col.contacts.push_back({p.point, selfIsA ? -p.normal : p.normal});
        }
        col.relativeVelocity = selfIsA ? e.velB - e.velA : e.velA - e.velB;
        ForEachReceiver(self, e.begin ? Component::kCollisionEnterHook : Component::kCollisionExitHook,
                        [&](Component& c) {
                            if (e.begin)
                                c.OnCollisionEnter2D(col);
                            else
                                c.OnCollisionExit2D(col);
                        });
        col.contacts.clear();
        contactScratch.swap(col.contacts);
    }

    void Flush() {
        // Callbacks may switch colliders off, which queues more events: those go out in a nested flush.
        if (events.empty()) return;  // and the list keeps its storage
        std::vector<Event> batch;
        while (!events.empty()) {
            batch.clear();
            // The batch is swapped out first so that callbacks can queue events without disturbing
            // the list being walked. A nested Flush therefore delivers the newer events before the
            // rest of this batch.
            batch.swap(events);
            for (auto& e : batch) {
                Collider2D* a = e.a.get();
                Collider2D* b = e.b.get();
                // One of the two was destroyed after the event was queued.
                if (!a || !b) continue;
                if (e.begin) {
                    auto it = pairs.find(e.key);
                    if (it == pairs.end()) continue;  // ended before anyone heard of it
                    // Set before the callbacks run: if one of them switches a collider off, the
                    // exit queued by that copies this flag, and would be dropped if it were still
                    // false.
                    it->second.entered = true;
                } else if (e.passed) {
                    auto it = pairs.find(e.key);
                    // A count above zero means a real contact has begun since the sweep. Its own
                    // EndContact will bring the exit, so the pair has to stay.
                    if (it == pairs.end() || it->second.count > 0) continue;
                    bool entered = it->second.entered;
                    pairs.erase(it);
                    if (!entered) continue;
                } else if (!e.entered) {
                    // The enter was never delivered, so the exit is not either. When two colliders
                    // touch once and part within a step, the pair is already erased when the enter
                    // is looked up, and both events stay silent.
                    continue;
                }
                if (Receives(*a)) Send(e, *a, *b, true);
                if (Receives(*b)) Send(e, *b, *a, false);
            }
        }
        // The list keeps its storage for the next step.
        batch.clear();
        events.swap(batch);
    }

    // ---- bodies ----

    b2Body* MakeBody(b2BodyType type, Vec2 pos, float degrees) {
        b2BodyDef def;
        def.type = type;
        def.position = B(pos);
        def.angle = degrees * kDeg2Rad;
        return world->CreateBody(&def);
    }

    void CreateBody(Rigidbody2D& rb) {
        Transform& t = rb.transform();
        // The pose the body is made with is noted, so the next PushPose sees no change and leaves
        // the body alone.
        rb.syncedPos_ = t.position().xy();
        rb.syncedRot_ = t.rotation();
        rb.body_ = MakeBody(TypeOf(rb.bodyType), rb.syncedPos_, rb.syncedRot_);
        rb.body_->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(&rb);
        ApplyFields(rb);
        // Velocities go in after the fields because Box2D clears the spin when fixed rotation is
        // switched. RebuildWorld fills the pending values to carry motion into a new world.
        rb.body_->SetLinearVelocity(B(rb.pendingVelocity_));
        rb.body_->SetAngularVelocity(rb.pendingAngular_ * kDeg2Rad);
    }

    void ApplyFields(Rigidbody2D& rb) {
        b2Body* b = rb.body_;
        if (b->GetType() != TypeOf(rb.bodyType)) {
            // Box2D drops the body's contacts on a type change; they come straight back if still touching.
            suspendEnds = true;
            b->SetType(TypeOf(rb.bodyType));
            suspendEnds = false;
        }
        // Switching a body off ends its contacts for real: suspendEnds is false here, so the exits
        // are queued.
        if (b->IsEnabled() != rb.simulated) b->SetEnabled(rb.simulated);
        b->SetGravityScale(rb.gravityScale);
        // Negative damping would speed the body up. With zero as the first argument, std::max also
        // turns a NaN into zero.
        b->SetLinearDamping(std::max(0.0f, rb.drag));
        b->SetAngularDamping(std::max(0.0f, rb.angularDrag));
        b->SetFixedRotation(rb.freezeRotation);
        b->SetBullet(rb.collisionDetectionMode == CollisionDetectionMode2D::Continuous);
        // Follows the type and fixed-rotation changes, since Box2D works the mass out from density
        // again on both and would overwrite the component's value.
        ApplyMass(rb);
        // The snapshot that Sync and ApplyChangedFields compare against to skip unchanged bodies.
        rb.applied_ = rb.Wanted();
    }

    // Box2D derives mass from area; the component states it outright, so scale what Box2D found.
    static void ApplyMass(Rigidbody2D& rb) {
        b2Body* b = rb.body_;
        if (!b || b->GetType() != b2_dynamicBody) return;
        // Goes back to the values derived from density first, because the current ones may already
        // be scaled to an earlier mass or belong to fixtures since removed.
        b->ResetMassData();
        b2MassData md;
        b->GetMassData(&md);
        // Written as negated comparisons so that NaN is refused too. In these cases Box2D's own
        // values stand.
        if (!(rb.mass > 0) || !std::isfinite(rb.mass) || b->GetFixtureList() == nullptr || !(md.mass > 0))
            return;
        // Scaling the inertia by the same ratio keeps the way the mass is spread. If Box2D found
        // mass 4 and inertia 6 and the component asks for 2, the ratio is 0.5 and the inertia
        // becomes 3.
        float ratio = rb.mass / md.mass;
        md.mass = rb.mass;
        md.I *= ratio;
        b->SetMassData(&md);
    }

    Rigidbody2D* FindBodyFor(const Collider2D& c) const {
        // The search starts at the collider's own object and climbs. A Rigidbody2D without a Box2D
        // body is passed over, so the collider can land on one further up.
        for (const GameObject* o = &c.gameObject(); o; o = o->parent())
            if (auto* rb = o->GetComponent<Rigidbody2D>(); rb && rb->body_) return rb;
        return nullptr;
    }

    // ---- fixtures ----

    b2Body* BodyOf(Collider2D& c) {
        if (c.body_) return c.body_->body_;
        // A collider without a Rigidbody2D gets a static body on first use, placed at its
        // transform. Sync moves that body when the transform moves.
        if (!c.ownBody_) {
            Transform& t = c.transform();
            c.syncedPos_ = t.position().xy();
            c.syncedRot_ = t.rotation();
            c.ownBody_ = MakeBody(b2_staticBody, c.syncedPos_, c.syncedRot_);
        }
        return c.ownBody_;
    }

    b2Filter FilterOf(const Collider2D& c) const {
        b2Filter f;
        int layer = c.gameObject().layer();
        if (layer >= 0 && layer < kPhysicsLayers) {
            // Layer 3 gives category bit 8 and the mask masks[3]. Box2D lets two fixtures collide
            // when each one's mask holds the other's category, which the symmetric table makes the
            // same answer from both sides.
            f.categoryBits = static_cast<std::uint16_t>(1u << layer);
            f.maskBits = settings.masks[static_cast<std::size_t>(layer)];
        } else {
            f.categoryBits = 0;  // outside the collision layers: found by queries, touches nothing
            f.maskBits = 0;
        }
        return f;
    }

    void BuildFixtures(Collider2D& c) {
        b2Body* body = BodyOf(c);
        // Takes the collider's local points straight into the body's frame, so scale and any
        // offset from the body end up in the shape itself.
        Affine2 frame = IntoBody(body->GetTransform(), c.transform().LocalToWorld());
        // Kept from call to call: every new piece of a cut comes through here.
        thread_local std::vector<ColliderShape> shapes;
        thread_local std::vector<std::string> skipped;
        shapes.clear();
        skipped.clear();
        if (Finite(frame)) {
            c.BuildShapes(frame, shapes, skipped);
        } else {
            // Built in place: GCC 12 at -O3 reports moving a temporary string here as out of bounds
            // (a false positive of its string inlining, GCC bug 105651).
            skipped.emplace_back("every shape: its transform is not a finite number");
        }
        // Logged only when the number of skipped shapes differs from the last build, so a collider
        // that is rebuilt again and again does not fill the log.
        if (skipped.size() != c.lastSkipped_)
            for (auto& s : skipped) log::Warn("{} on \"{}\": skipped {}", c.TypeName(), c.name(), s);
        c.lastSkipped_ = skipped.size();
        int layer = c.gameObject().layer();
        if ((layer < 0 || layer >= kPhysicsLayers) && layer != c.builtLayer_)
            log::Warn("{} on \"{}\": layer {} is not a collision layer (0-15); it touches nothing",
                      c.TypeName(), c.name(), layer);
        b2Filter filter = FilterOf(c);
        c.fixtures_.reserve(c.fixtures_.size() + shapes.size());
        for (auto& s : shapes) {
            b2PolygonShape poly;
            b2CircleShape circle;
            b2FixtureDef fd;
            if (s.circle) {
                circle.m_p = B(s.center);
                circle.m_radius = s.radius;
                fd.shape = &circle;
            } else {
                // Every polygon shape is a hull SafeConvexPolygon checked: Set would only weld
                // and wrap the same points again.
                SetCheckedHull(poly, s.points.data(), s.count);
                fd.shape = &poly;
            }
            // Box2D works out the body's mass again after each fixture that has a density, which
            // grows with the square of a piece's parts: the densities go in once all are made.
            fd.density = 0;
            fd.friction = 0.4f;
            fd.restitution = 0;
            fd.isSensor = c.isTrigger;
            fd.filter = filter;
            fd.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
            c.fixtures_.push_back(body->CreateFixture(&fd));
        }
        // SetDensity does not touch the body's mass; the ApplyMass call further down works it out
        // once for all pieces.
        for (b2Fixture* f : c.fixtures_) f->SetDensity(1);
        // These four built values record what the fixtures were made from, and Sync compares them
        // with the component to decide between a rebuild, a new filter and nothing.
        c.builtFrame_ = frame;
        c.ShapeKey(c.builtKey_);
        c.builtTrigger_ = c.isTrigger;
        c.builtLayer_ = layer;
        if (c.body_) ApplyMass(*c.body_);
        c.transform().NotifyWatcher();  // a shape edited in its fields reaches the cut broad phase here
    }

    // With suspend true, for a rebuild, ended contacts are parked and a static body of the
    // collider's own is kept. With false, exits are queued and that body goes too. A Rigidbody2D's
    // Box2D body must still exist at this point, as the fixtures are taken off it.
    void DestroyFixtures(Collider2D& c, bool suspend) {
        b2Body* body = c.body_ ? c.body_->body_ : c.ownBody_;
        suspendEnds = suspend;
        if (body)
            for (b2Fixture* f : c.fixtures_) body->DestroyFixture(f);
        c.fixtures_.clear();
        if (c.ownBody_ && !suspend) {
            world->DestroyBody(c.ownBody_);
            c.ownBody_ = nullptr;
        }
        suspendEnds = false;
        // The remaining fixtures have to carry the whole stated mass again.
        if (c.body_) ApplyMass(*c.body_);
    }

    void Rebuild(Collider2D& c) {
        DestroyFixtures(c, true);
        BuildFixtures(c);
    }

    // Colliders go on the nearest live body above them, or on a static body of their own.
    void Attach(const std::vector<Collider2D*>& which) {
        for (auto* c : which) {
            if (!c->seq_ || !Receives(*c)) continue;  // not in the world, or on its way out
            Rigidbody2D* want = FindBodyFor(*c);
            // Already in the right place. With no body wanted, that also takes a static body of
            // its own, since a collider RemoveBody has just released has neither.
            if (want == c->body_ && (want || c->ownBody_)) continue;
            // Comes before body_ changes, because it uses the old value to find the body holding
            // the fixtures. Contacts end for real here, and touching on the new body starts with a
            // new enter.
            DestroyFixtures(*c, false);
            c->body_ = want;
            BuildFixtures(*c);
        }
    }

    // ---- per step ----

    static bool PushPose(Transform& t, b2Body* body, Vec2& syncedPos, float& syncedRot) {
        Vec2 pos = t.position().xy();
        float rot = t.rotation();
        // Compared exactly against the last pose exchanged with Box2D. Step stores what the
        // transform reads back after its own write, so a difference here means other code moved
        // the object.
        if (pos == syncedPos && rot == syncedRot) return false;
        syncedPos = pos;
        syncedRot = rot;
        if (!Finite(pos) || !std::isfinite(rot)) return false;  // Box2D asserts on non-finite poses
        body->SetTransform(B(pos), rot * kDeg2Rad);
        // SetTransform leaves a sleeping body asleep, and it would then hang where it was put.
        if (body->GetType() != b2_staticBody) body->SetAwake(true);
        return true;
    }

    void Sync() {
        // Bodies come first, since the collider frames below are measured against their new poses.
        for (auto* rb : bodies) {
            if (!rb->body_) continue;
            if (!(rb->Wanted() == rb->applied_)) ApplyFields(*rb);
            PushPose(rb->transform(), rb->body_, rb->syncedPos_, rb->syncedRot_);
        }
        for (auto* c : colliders) {
            if (c->ownBody_ && !c->body_) PushPose(c->transform(), c->ownBody_, c->syncedPos_, c->syncedRot_);
            b2Body* body = c->body_ ? c->body_->body_ : c->ownBody_;
            if (!body) continue;
            // A new layer changes only the filter, so the fixtures stay and just the filter bits
            // are replaced.
            if (c->gameObject().layer() != c->builtLayer_) {
                b2Filter f = FilterOf(*c);
                for (b2Fixture* fx : c->fixtures_) fx->SetFilterData(f);
                c->builtLayer_ = c->gameObject().layer();
            }
            // Relative to the body, so moving a body together with its children leaves this
            // unchanged. It differs when a collider moves against its body or its scale changes.
            Affine2 frame = IntoBody(body->GetTransform(), c->transform().LocalToWorld());
            if (!Finite(frame)) continue;  // a NaN written by code: keep the last good shapes
            if (c->isTrigger != c->builtTrigger_ || !Close(frame, c->builtFrame_)) {
                Rebuild(*c);
                continue;
            }
            if (!c->HasShapeKey(c->builtKey_)) Rebuild(*c);
        }
        // Joints come last because their anchors are meant for the poses just pushed.
        BuildJoints();
        // Delivers the events queued by the changes above. Queries call Sync as well, so component
        // callbacks can run from inside a query.
        Flush();
    }

    // Box2D finds sensor overlaps only at step ends and does not sweep them, so a bullet (two
    // units a step) could fly through a small trigger unseen. Continuous bodies get their step's
    // path tested against the triggers it crossed and ended outside of.
    struct Sweep {
        Rigidbody2D* rb;
        b2Transform from;
    };

    std::vector<Sweep> sweeps;  // this step's, kept for its storage

    void SweepStarts() {
        // Taken after Sync, so a body that was moved by code is swept from its new place and not
        // across the jump. No callback runs between here and SweepTriggers, so the stored pointers
        // stay valid.
        sweeps.clear();
        for (auto* rb : bodies)
            if (rb->body_ && rb->body_->IsBullet() && rb->body_->IsEnabled() &&
                rb->body_->GetType() == b2_dynamicBody)
                sweeps.push_back({rb, rb->body_->GetTransform()});
    }

    static bool FiltersMeet(const b2Fixture* a, const b2Fixture* b) {
        // Box2D's mask rule, repeated here because QueryAABB reports fixtures without regard to
        // filters.
        const b2Filter& fa = a->GetFilterData();
        const b2Filter& fb = b->GetFilterData();
        return (fa.maskBits & fb.categoryBits) != 0 && (fa.categoryBits & fb.maskBits) != 0;
    }

    void SweepTriggers() {
        for (const Sweep& sw : sweeps) {
            b2Body* body = sw.rb->body_;
            if (!body) continue;
            b2Transform to = body->GetTransform();
            b2Vec2 move = to.p - sw.from.p;
            // A body that only turned has no path to test.
            if (move.LengthSquared() == 0) continue;
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
                if (f->IsSensor()) continue;
                b2AABB start, end;
                f->GetShape()->ComputeAABB(&start, sw.from, 0);
                f->GetShape()->ComputeAABB(&end, to, 0);
                b2AABB path;
                // The box around the start and end boxes holds the whole straight path, so the
                // query misses no trigger along it, but it also returns some that the path passes
                // by.
                path.Combine(start, end);
                AabbCollectorLocal& q = sweepQuery;
                q.found.clear();
                world->QueryAABB(&q, path);
                for (b2Fixture* s : q.found) {
                    if (!s->IsSensor() || s->GetBody() == body || !FiltersMeet(f, s)) continue;
                    Collider2D* mover = ColliderOf(f);
                    Collider2D* area = ColliderOf(s);
                    if (!mover || !area || pairs.count(KeyOf(mover, area))) continue;  // Box2D has this one
                    const b2Transform& at = s->GetBody()->GetTransform();
                    if (b2TestOverlap(f->GetShape(), 0, s->GetShape(), 0, to, at))
                        continue;  // reported next step
                    b2ShapeCastInput in;
                    // The trigger is the fixed side and the mover the side that is translated. The
                    // mover keeps its starting rotation along the path.
                    in.proxyA.Set(s->GetShape(), 0);
                    in.proxyB.Set(f->GetShape(), 0);
                    in.transformA = at;
                    in.transformB = sw.from;
                    in.translationB = move;
                    b2ShapeCastOutput out;
                    if (!b2ShapeCast(&out, &in)) continue;
                    Key key = KeyOf(mover, area);
                    // Flush needs this entry: the enter is skipped if the pair is missing, and the
                    // exit removes it. It also makes further fixtures of the same two colliders
                    // stop at the pairs test above, so one crossing gives one enter and one exit.
                    pairs[key] = Pair{0, false, false, true};
                    Event enter;
                    enter.begin = true;
                    enter.trigger = true;
                    enter.key = key;
                    enter.a = mover;
                    enter.b = area;
                    // Queued after the enter, and copied from it to share the key and colliders.
                    Event exit = enter;
                    exit.begin = false;
                    exit.passed = true;
                    events.push_back(std::move(enter));
                    events.push_back(std::move(exit));
                }
            }
        }
    }

    struct AabbCollectorLocal : b2QueryCallback {
        std::vector<b2Fixture*> found;
        // True tells Box2D to go on with the query.
        bool ReportFixture(b2Fixture* f) override {
            found.push_back(f);
            return true;
        }
    };
    AabbCollectorLocal sweepQuery;  // reused by every sweep

    void Step(float dt) {
        Sync();
        SweepStarts();
        world->Step(dt, settings.velocityIterations, settings.positionIterations);
        ++steps;
        SweepTriggers();
        // Poses are written back before the Flush below, so callbacks see the transforms as they
        // are after the step.
        for (auto* rb : bodies) {
            b2Body* b = rb->body_;
            if (!b || b->GetType() == b2_staticBody || !b->IsEnabled() || !b->IsAwake()) continue;
            Transform& t = rb->transform();
            Vec2 p = V(b->GetPosition());
            // Box2D knows nothing of depth, so z is taken from the transform.
            t.SetPosition(Vec3(p, t.position().z));
            t.SetRotation(b->GetAngle() * kRad2Deg);
            // Keep what the transform reads back, so rounding in its parents is not taken for a move.
            rb->syncedPos_ = t.position().xy();
            rb->syncedRot_ = t.rotation();
        }
        Flush();
        // Has to follow the Box2D step, which is what finds contacts again: before it, every
        // rebuilt pair would look as if it had ended.
        ExpireSuspended();
        Flush();
    }

    // A new scene gets a fresh world; bodies that survive the load are rebuilt in it as they were.
    void RebuildWorld() {
        suspendEnds = true;
        // Velocities are collected, in the order of bodies, while the old Box2D bodies still
        // exist.
        std::vector<std::pair<Vec2, float>> motion;
        for (auto* c : colliders) {
            c->fixtures_.clear();
            c->ownBody_ = nullptr;
        }
        for (auto* rb : bodies) {
            motion.push_back({rb->velocity(), rb->angularVelocity()});
            rb->body_ = nullptr;
        }
        for (auto* j : joints)
            j->joint_ = nullptr;  // freed with the old world; made again before the next step
        for (auto& [key, p] : pairs) {
            // The new world counts contacts from zero. Pairs that touch again in its first step go
            // on without a second enter, and the others get their exit from ExpireSuspended.
            p.count = 0;
            p.suspended = true;
        }
        world.reset();
        MakeWorld();
        // Bodies before colliders, because BuildFixtures attaches to a body that must already
        // exist.
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->pendingVelocity_ = motion[i].first;
            bodies[i]->pendingAngular_ = motion[i].second;
            CreateBody(*bodies[i]);
        }
        for (auto* c : colliders) BuildFixtures(*c);
        suspendEnds = false;
    }
};

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld() : PhysicsWorld(PhysicsSettings::LoadProject()) {}

PhysicsWorld::PhysicsWorld(PhysicsSettings settings) : impl_(std::make_unique<Impl>(std::move(settings))) {
    Impl* impl = impl_.get();
    // Hooks the rebuild to scene loading, so Box2D bodies, fixtures and joints do not keep their
    // identity across a load.
    SceneManager::OnSceneLoaded([impl](Scene&) { impl->RebuildWorld(); });
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<PhysicsWorld>() : nullptr;
}

PhysicsWorld& PhysicsWorld::Get() {
    return Engine::Get().GetOrAddSystem<PhysicsWorld>();
}

void PhysicsWorld::FixedStep(float dt) {
    impl_->Step(dt);
}

const PhysicsSettings& PhysicsWorld::settings() const {
    return impl_->settings;
}

void PhysicsWorld::SetSettings(const PhysicsSettings& settings) {
    // Stored before the loop, because FilterOf reads the masks from here. Iteration counts need no
    // further work, as Step reads them each time.
    impl_->settings = settings;
    impl_->world->SetGravity(B(settings.gravity));
    for (auto* c : impl_->colliders) {
        b2Filter f = impl_->FilterOf(*c);
        for (b2Fixture* fx : c->fixtures_) fx->SetFilterData(f);
    }
}

std::int64_t PhysicsWorld::stepCount() const {
    return impl_->steps;
}

PhysicsStepTimes PhysicsWorld::lastStepTimes() const {
    const b2Profile& p = impl_->world->GetProfile();
    // Box2D measures these in milliseconds, for its latest step.
    return {p.step, p.collide, p.solve, p.solveTOI, p.broadphase};
}

PhysicsCounts PhysicsWorld::counts() const {
    const b2World& w = *impl_->world;
    PhysicsCounts n;
    // Includes the ground body and the static bodies made for colliders without a Rigidbody2D.
    n.bodies = w.GetBodyCount();
    for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext())
        if (b->IsAwake() && b->GetType() != b2_staticBody) ++n.awakeBodies;
    // Box2D keeps a contact as soon as the bounding boxes of two fixtures overlap, so this can be
    // higher than the touching count.
    n.contacts = w.GetContactCount();
    for (const b2Contact* c = w.GetContactList(); c; c = c->GetNext())
        if (c->IsTouching()) ++n.touchingContacts;
    n.proxies = w.GetProxyCount();
    return n;
}

void PhysicsWorld::Sync() {
    impl_->Sync();
}

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    if (rb.body_) return;
    rb.seq_ = impl_->nextSeq++;
    impl_->bodies.push_back(&rb);
    // The Box2D body must exist before Attach, since FindBodyFor ignores a Rigidbody2D without
    // one. Colliders below that used a body higher up, or a static one of their own, then move to
    // this one.
    impl_->CreateBody(rb);
    // The list's storage is kept for the next body (every piece of a cut has one); taken, not
    // shared, in case attaching comes back here.
    std::vector<Collider2D*> found;
    found.swap(impl_->foundColliders);
    rb.gameObject().GetComponentsInChildren<Collider2D>(found, true);
    impl_->Attach(found);
    found.clear();
    impl_->foundColliders.swap(found);
    impl_->Flush();
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    std::erase(impl_->bodies, &rb);
    std::vector<Collider2D*> attached;
    for (auto* c : impl_->colliders)
        if (c->body_ == &rb) {
            // Fixtures come off while the body still exists, and the colliders are remembered so
            // they can find a new home.
            impl_->DestroyFixtures(*c, false);
            c->body_ = nullptr;
            attached.push_back(c);
        }
    impl_->world->DestroyBody(rb.body_);
    // Cleared before Attach, or FindBodyFor would choose this body again. Joints still on it were
    // reported through SayGoodbye when it was destroyed.
    rb.body_ = nullptr;
    impl_->Attach(attached);
    impl_->Flush();
}

// Brings edited fields into Box2D at once, without waiting for the next Sync.
void PhysicsWorld::ApplyChangedFields(Rigidbody2D& rb) {
    if (!rb.body_ || rb.Wanted() == rb.applied_) return;
    impl_->ApplyFields(rb);
    impl_->Flush();
}

void PhysicsWorld::AddCollider(Collider2D& c) {
    if (c.seq_) return;
    // Sequence numbers only grow, so the list stays sorted by them.
    c.seq_ = impl_->nextSeq++;
    SHARDFALL_ASSERT(impl_->colliders.empty() || impl_->colliders.back()->seq_ < c.seq_,
                     "colliders out of sequence order: looking them up by sequence needs them sorted");
    impl_->colliders.push_back(&c);
    c.body_ = impl_->FindBodyFor(c);
    impl_->BuildFixtures(c);
    impl_->Flush();
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    auto it = std::find(impl_->colliders.begin(), impl_->colliders.end(), &c);
    if (it == impl_->colliders.end()) return;
    // Queues the exits for everything it was touching; they are delivered at the end, when the
    // collider is already off the list.
    impl_->DestroyFixtures(c, false);
    SHARDFALL_ASSERT(std::none_of(impl_->pairs.begin(), impl_->pairs.end(),
                                  [&](const auto& kv) {
                                      return kv.second.count > 0 &&
                                             (kv.first.first == c.seq_ || kv.first.second == c.seq_);
                                  }),
                     "a collider without fixtures is still counted as touching another");
    if (c.ownBody_) {
        impl_->world->DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
    }
    c.body_ = nullptr;
    // Marks it as outside the world, so adding it again gives it a fresh number at the end of the
    // list.
    c.seq_ = 0;
    impl_->colliders.erase(it);
    impl_->Flush();
}

void PhysicsWorld::AddJoint(Joint2D& j) {
    if (std::find(impl_->joints.begin(), impl_->joints.end(), &j) != impl_->joints.end()) return;
    // Remembers whether there was a partner, so BuildJoints can tell a lost one from a joint to
    // the world. The Box2D joint is not made here but in the next Sync, when both bodies may be in
    // place.
    j.wasConnected_ = static_cast<bool>(j.connectedBody);
    impl_->joints.push_back(&j);
}

void PhysicsWorld::RemoveJoint(Joint2D& j) {
    std::erase(impl_->joints, &j);
    // Box2D does not call SayGoodbye for a joint destroyed directly, so the list and pointer are
    // cleared here.
    if (j.joint_) impl_->world->DestroyJoint(j.joint_);
    j.joint_ = nullptr;
}

// ---- queries ----

namespace {

// Gathers candidates by bounding box only; the queries below follow with an exact test.
class AabbCollector : public b2QueryCallback {
  public:
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

class RayCollector : public b2RayCastCallback {
  public:
    struct Hit {
        b2Fixture* fixture;
        Vec2 point, normal;
        float fraction;
    };
    std::vector<Hit> hits;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        hits.push_back({f, V(point), V(normal), fraction});
        // Box2D reports hits in no useful order, and a smaller value would shorten the ray, so all
        // are taken and Raycast sorts them.
        return 1;  // keep going: we want every hit
    }
};

std::vector<Collider2D*> SortedUnique(std::vector<Collider2D*> v) {
    // A collider made of several fixtures can be found several times. Sorting puts the repeats
    // side by side, as std::unique requires, and makes the order independent of Box2D's tree.
    std::sort(v.begin(), v.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->InstanceId() < b->InstanceId(); });
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

}  // namespace

std::vector<Collider2D*> PhysicsWorld::OverlapCircle(Vec2 center, float radius, int layerMask) {
    if (!Finite(center) || !std::isfinite(radius) || radius < 0) return {};
    // Brings in transforms changed since the last step, so the query sees objects where they are
    // now.
    Sync();
    b2CircleShape circle;
    circle.m_p = B(center);
    circle.m_radius = radius;
    b2AABB box;
    box.lowerBound = B(center - Vec2{radius, radius});
    box.upperBound = B(center + Vec2{radius, radius});
    AabbCollector q;
    impl_->world->QueryAABB(&q, box);
    b2Transform identity;
    identity.SetIdentity();
    std::vector<Collider2D*> out;
    for (b2Fixture* f : q.found) {
        Collider2D* c = ColliderOf(f);
        if (!c || !InMask(c->gameObject().layer(), layerMask)) continue;
        // The tree keeps enlarged boxes, so a candidate may lie outside the circle. The circle is
        // already in world coordinates, hence the identity transform.
        if (b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
            out.push_back(c);
    }
    return SortedUnique(std::move(out));
}

std::vector<Collider2D*> PhysicsWorld::OverlapPoint(Vec2 point, int layerMask) {
    if (!Finite(point)) return {};
    Sync();
    b2AABB box;
    // The box only gathers candidates around the point; TestPoint below decides with the exact
    // point.
    box.lowerBound = B(point - Vec2{1e-4f, 1e-4f});
    box.upperBound = B(point + Vec2{1e-4f, 1e-4f});
    AabbCollector q;
    impl_->world->QueryAABB(&q, box);
    std::vector<Collider2D*> out;
    for (b2Fixture* f : q.found) {
        Collider2D* c = ColliderOf(f);
        if (c && InMask(c->gameObject().layer(), layerMask) && f->TestPoint(B(point))) out.push_back(c);
    }
    return SortedUnique(std::move(out));
}

std::vector<RaycastHit2D> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                                int maxHits, const Collider2D* exclude) {
    // Made unit length so that distance is in world units however long the given direction is.
    Vec2 dir = direction.Normalized();
    if (!Finite(origin) || !Finite(dir) || dir.SqrLength() == 0 || std::isnan(distance) || distance <= 0 ||
        maxHits <= 0)
        return {};  // Box2D asserts on an empty ray
    // Infinity passes the checks above and is cut here. Fractions then refer to the shortened ray:
    // with an infinite distance, a hit 50 units away has the fraction 0.0005.
    float length = std::min(distance, kMaxRayLength);
    Sync();
    RayCollector rc;
    impl_->world->RayCast(&rc, B(origin), B(origin + dir * length));
    std::sort(rc.hits.begin(), rc.hits.end(), [](const RayCollector::Hit& x, const RayCollector::Hit& y) {
        // Equal fractions fall back to InstanceId so that results repeat from run to run.
        if (x.fraction != y.fraction) return x.fraction < y.fraction;
        return ColliderOf(x.fixture)->InstanceId() < ColliderOf(y.fixture)->InstanceId();
    });
    std::vector<RaycastHit2D> out;
    for (auto& h : rc.hits) {
        Collider2D* c = ColliderOf(h.fixture);
        // Filtering happens before counting, so excluded colliders and other layers do not use up
        // maxHits.
        if (!c || c == exclude || !InMask(c->gameObject().layer(), layerMask)) continue;
        // A ray can cross several pieces of one collider. The hits are sorted, so the one already
        // kept is the nearest.
        if (std::any_of(out.begin(), out.end(), [&](const RaycastHit2D& o) { return o.collider == c; }))
            continue;
        out.push_back({c, h.point, h.normal, h.fraction * length, h.fraction});
        if (static_cast<int>(out.size()) >= maxHits) break;
    }
    return out;
}

}  // namespace engine
