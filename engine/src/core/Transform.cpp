/*
 * Places objects relative to their parents and keeps derived world values until something at or
 * above them changes. Setters write local values and call InvalidateWorld, which clears the kept
 * values down the subtree; DeriveWorld fills them again from the parent's. World setters convert
 * to local values through the parent. Each object is owned by its parent's child list or, at the
 * top, by the scene's root list, so reparenting and reordering move the owning pointer between or
 * within those lists.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

// The right-hand side applies first: (A * B) takes a point through B, then A, hence parent * local
// in DeriveWorld.
Affine2 Affine2::operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::Inverse() const {
    float det = a * d - b * c;
    // A flattened matrix has no inverse; zeroing the linear part avoids the division and sends
    // every point to (-tx, -ty).
    if (std::abs(det) < 1e-20f) return {0, 0, 0, 0, -tx, -ty};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    InvalidateWorld();
}
void Transform::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    InvalidateWorld();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    InvalidateWorld();
}

Transform::~Transform() {
    if (watcher_) watcher_->WatchedTransformGone();
}

// Holds one watcher at a time: a second one is refused, while registering the same one again
// succeeds.
bool Transform::Watch(TransformWatcher* watcher) {
    if (watcher_ && watcher_ != watcher) return false;
    watcher_ = watcher;
    return true;
}

void Transform::Unwatch(const TransformWatcher* watcher) {
    if (watcher_ == watcher) watcher_ = nullptr;
}

void Transform::InvalidateWorld() {
    // Deriving a child goes through its parent's World(), so below an already cleared transform
    // nothing is left to clear. Repeated moves with no read between them therefore notify the
    // watcher once.
    if (!worldValid_) return;
    worldValid_ = false;
    NotifyWatcher();
    for (auto& ch : gameObject().children_) ch->transform().InvalidateWorld();
}

// Each value is worked out with the same operations in the same order as walking the chain on
// every read did, so kept values are bit for bit what the physics and the cuts always saw.
void Transform::DeriveWorld() const {
    float r = localRotation_ * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    Affine2 local{cs * localScale_.x, sn * localScale_.x, -sn * localScale_.y,
                  cs * localScale_.y, localPosition_.x,   localPosition_.y};
    Transform* p = parent();
    if (!p) {
        world_ = {local, localPosition_, localRotation_, localScale_};
    } else {
        const WorldValues& up = p->World();
        Vec2 w = up.localToWorld.Apply(localPosition_.xy());
        float rot = localRotation_;
        Vec3 s = localScale_;
        // Sums and products run from this transform outwards to the root; reusing the parent's
        // totals would group the float operations differently and could change the last bits.
        // Angles are not wrapped: 350 under 20 gives 370.
        for (Transform* q = p; q; q = q->parent()) {
            rot += q->localRotation_;
            s = {s.x * q->localScale_.x, s.y * q->localScale_.y, s.z * q->localScale_.z};
        }
        world_ = {up.localToWorld * local, {w.x, w.y, up.position.z + localPosition_.z}, rot, s};
    }
    worldValid_ = true;
}

void Transform::SetPosition(Vec3 w) {
    Transform* p = parent();
    if (!p) {
        SetLocalPosition(w);
        return;
    }
    Vec2 l = p->WorldToLocal().Apply(w.xy());
    // Depth is only added up the chain, never scaled or rotated, so a plain subtraction undoes it.
    SetLocalPosition({l.x, l.y, w.z - p->position().z});
}

void Transform::SetRotation(float degrees) {
    Transform* p = parent();
    SetLocalRotation(p ? degrees - p->rotation() : degrees);
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent_;
    return p ? &p->transform() : nullptr;
}

std::vector<std::unique_ptr<GameObject>>& Transform::Siblings() const {
    GameObject& o = gameObject();
    return o.parent_ ? o.parent_->children_ : o.scene_->roots_;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = gameObject();
    if (newParent == parent()) return;
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        log::Error("SetParent: \"{}\" cannot become a child of its own descendant \"{}\"", self.name(),
                   newParent->gameObject().name());
        return;
    }
    // World values must be read while the old parent still applies.
    Vec3 wp = position();
    float wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = self.activeInHierarchy();

    auto& from = Siblings();
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &self; });
    // Ownership is taken out before the erase, which would otherwise destroy this object. The list
    // was also fetched before parent_ changes, since Siblings() follows parent_.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);

    if (newParent) {
        GameObject& np = newParent->gameObject();
        self.parent_ = &np;
        if (np.scene_ != self.scene_) self.SetSceneOfSubtree(np.scene_);
        np.children_.push_back(std::move(owned));
    } else {
        self.parent_ = nullptr;
        self.scene_->roots_.push_back(std::move(owned));
    }
    InvalidateWorld();
    self.RefreshActiveInHierarchy();

    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3::One();
        // Undoes the new parent's scale per axis: world 2 under a parent of 4 becomes local 0.5.
        // Where the parent's scale is nearly zero, the old world scale is kept as the local one.
        auto safe = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
        SetLocalScale({safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)});
    }
    // Runs last, once the list, scene and placement are settled, and only if the move changed the
    // active state.
    bool nowActive = self.activeInHierarchy();
    if (wasActive != nowActive) self.PropagateActive(nowActive);
}

int Transform::childCount() const {
    return static_cast<int>(gameObject().children_.size());
}

Transform* Transform::GetChild(int index) const {
    auto& ch = gameObject().children_;
    if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
    return &ch[index]->transform();
}

int Transform::GetSiblingIndex() const {
    GameObject& self = gameObject();
    auto& sib = Siblings();
    for (std::size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == &self) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& sib = Siblings();
    int cur = GetSiblingIndex();
    if (cur < 0) return;
    // The early return above guarantees at least one sibling, so the clamp's upper bound is never
    // below 0.
    index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    auto owned = std::move(sib[cur]);
    sib.erase(sib.begin() + cur);
    // Inserting after the erase makes index the final position: moving A to 2 in A B C D gives B C
    // A D.
    sib.insert(sib.begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Siblings().size()) - 1);
}

// Walks down direct children only, one name per part, and returns this transform for an empty
// path. The first child with a matching name is taken without going back, so a later namesake is
// not tried. Inactive children match too.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        for (auto& ch : cur->gameObject().children_)
            if (ch->name() == part) {
                next = &ch->transform();
                break;
            }
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &ancestor) return true;
    return false;
}

}  // namespace engine
