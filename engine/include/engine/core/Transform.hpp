#pragma once
// Position, rotation about z (degrees) and scale of an object, local to its parent. World values are
// derived through the parent chain as a 2D affine map; z is carried through for drawing order. They
// are kept once derived and derived again after a change to this transform or one above it.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

// 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const;  // this after o
    Affine2 Inverse() const;
};

// Told when an object's world pose may have changed: the first change after its world values were
// last read (its own move or one above it), or a collider on it taking a new shape.
class TransformWatcher {
  public:
    virtual void WorldChanged() = 0;
    virtual void WatchedTransformGone() = 0;

  protected:
    ~TransformWatcher() = default;
};

class Transform final : public Component {
  public:
    ~Transform() override;

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    float localRotation() const { return localRotation_; }  // degrees about z
    void SetLocalRotation(float degrees);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    Vec3 position() const { return World().position; }
    void SetPosition(Vec3 p);
    void SetPosition(Vec2 p) { SetPosition(Vec3(p, position().z)); }
    float rotation() const { return World().rotation; }  // world rotation in degrees
    void SetRotation(float degrees);
    Vec3 lossyScale() const { return World().lossyScale; }

    Affine2 LocalToWorld() const { return World().localToWorld; }
    Affine2 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec2 TransformPoint(Vec2 p) const { return LocalToWorld().Apply(p); }
    Vec2 InverseTransformPoint(Vec2 p) const { return WorldToLocal().Apply(p); }
    Vec2 TransformDirection(Vec2 v) const { return v.Rotated(rotation()); }
    Vec2 right() const { return Vec2{1, 0}.Rotated(rotation()); }
    Vec2 up() const { return Vec2{0, 1}.Rotated(rotation()); }
    void Translate(Vec2 worldDelta) { SetPosition(position() + Vec3(worldDelta)); }
    void Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }

    // Hierarchy (children are owned by their parent object).
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Finds a descendant by "a/b/c" path of names (inactive ones included).
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    // One watcher at a time: false when another already watches.
    bool Watch(TransformWatcher* watcher);
    void Unwatch(const TransformWatcher* watcher);
    // For what shapes the object without moving it (a collider's new outline).
    void NotifyWatcher() {
        if (watcher_) watcher_->WorldChanged();
    }

  private:
    struct WorldValues {
        Affine2 localToWorld;
        Vec3 position;
        float rotation = 0;
        Vec3 lossyScale;
    };
    const WorldValues& World() const {
        if (!worldValid_) DeriveWorld();
        return world_;
    }
    void DeriveWorld() const;
    // Drops the kept world values here and below. A transform without them has none below it
    // either (deriving a child derives its parent first), so the walk stops there.
    void InvalidateWorld();
    std::vector<std::unique_ptr<GameObject>>& Siblings() const;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    mutable WorldValues world_;
    mutable bool worldValid_ = false;
    TransformWatcher* watcher_ = nullptr;
};

}  // namespace engine
