#pragma once
// Makes its object cuttable. The outline comes from the object's polygon, box or circle collider,
// in local coordinates; cuts replace the object by pieces (see Slicing.hpp). The flags below the
// package's own fields belong to the game: the package keeps and copies them, the game's hooks
// read and write them.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/geometry/Polygon.hpp"
#include "engine/slicing/PieceMesh.hpp"

namespace engine {
class Collider2D;
class PolygonCollider2D;
class BoxCollider2D;
class CircleCollider2D;
}  // namespace engine

namespace engine::slicing {

class SlicingSystem;

// A selection of slicing layers as a bit set: bit n picks layer n; every bit set (-1) picks all.
constexpr int kAllSliceLayers = -1;
inline bool InSliceLayers(int selection, int layer) {
    return layer >= 0 && layer < 32 && ((static_cast<std::uint32_t>(selection) >> layer) & 1u) != 0;
}

class Slicer2D final : public Component, private TransformWatcher {
  public:
    int sliceLayer = 0;  // 0-31
    // Held in place while the object overlaps one of `anchorColliders`; freed (dynamic) otherwise.
    bool anchors = false;
    std::vector<Ref<Collider2D>> anchorColliders;

    bool dontSlice = false;
    bool IsPieces = false;
    bool IsSkin = false;
    bool IsSkinChild = false;

    Slicer2D();
    ~Slicer2D() override;

    // The outline in local coordinates, counter-clockwise; empty when the object has no usable
    // collider (or a circle of radius 0).
    geometry::Polygon LocalOutline() const;
    geometry::Polygon WorldOutline() const;
    // The same into `out`, its storage kept (for checks that run on every new piece).
    void LocalOutline(geometry::Polygon& out) const;
    void WorldOutline(geometry::Polygon& out) const;
    // A world box that holds the world outline, found without building it: it may be larger than
    // the outline's own box, never smaller (everything when the pose is not finite). False when
    // there is no outline.
    bool CoveringWorldBounds(geometry::Bounds& out) const;
    // Texture coordinates of local points: the picture of the object's mesh, or its outline's box.
    const UvMap& uvMap() const;
    void SetUvMap(const UvMap& map);

    // Enabled, on an active object, not already cut this frame.
    bool IsCuttable() const;
    bool held() const { return held_; }
    bool wasCut() const { return cut_; }

    void Start() override;

    // Every live cuttable component, in creation order (the current engine's slicing system).
    static const std::vector<Slicer2D*>& All();

  private:
    friend class PieceMaker;
    friend class Anchoring;
    friend class SlicingSystem;
    // The collider the outline comes from, if any, with its kind.
    struct OutlineCollider {
        const Collider2D* collider = nullptr;
        const PolygonCollider2D* polygon = nullptr;
        const BoxCollider2D* box = nullptr;
        const CircleCollider2D* circle = nullptr;
    };
    OutlineCollider OutlineSource() const;
    bool CoveringWorldBoundsOf(const OutlineCollider& source, geometry::Bounds& out) const;
    void WorldChanged() override;
    void WatchedTransformGone() override { watched_ = nullptr; }

    SlicingSystem* system_ = nullptr;
    std::size_t registryIndex_ = 0;  // grows with creation order
    // The system's broad phase: the covering box as last worked out, its leaf in the system's tree,
    // and whether it waits to be worked out again.
    geometry::Bounds box_;
    bool hasBox_ = false;
    bool unbounded_ = false;  // a pose that is not finite: a candidate everywhere
    // Worked out on every query: another slicer watches the transform, or the outline's collider is
    // switched off or on an inactive object, so the physics step does not see its shape edits.
    bool polled_ = false;
    int proxy_ = -1;
    std::size_t staleIndex_ = kFresh;
    std::size_t looseIndex_ = kFresh;  // in the system's loose list: out of its leaf
    bool movedNow_ = false;            // left its leaf again since the last query
    static constexpr std::size_t kFresh = ~std::size_t{0};
    Transform* watched_ = nullptr;
    mutable UvMap uv_;
    mutable bool hasUv_ = false;
    bool held_ = false;
    bool cut_ = false;
    // What the piece maker's anchor check read when it found the piece held (see Anchoring):
    // Start judges again only if some of it has changed since. Empty when there is nothing to reuse.
    std::vector<std::uint32_t> anchorCheck_;
};

}  // namespace engine::slicing
