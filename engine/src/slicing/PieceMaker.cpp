#include "slicing/PieceMaker.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Joint2D.hpp"
#include "engine/physics/PolygonCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/slicing/JointCutting.hpp"
#include "engine/slicing/PieceMesh.hpp"
#include "engine/slicing/Slicer2D.hpp"
#include "engine/slicing/SlicingSystem.hpp"
#include "slicing/Anchoring.hpp"

namespace engine::slicing {

namespace {

// What a piece does with a component of the cut object, worked out once per type: every piece of
// every cut asks the same few types.
struct Kind {
    // Rebuilt from the piece's own outline instead of copied; joints go to the one piece that holds
    // their anchor.
    bool rebuilt = false;
    bool slicer = false, renderer = false, body = false;
};

const Kind& KindOf(const Component& c) {
    // By the type's slot; per thread, as engines on other threads cut too.
    thread_local std::vector<std::optional<Kind>> kinds;
    std::optional<Kind>& known = SlotEntry(kinds, c.typeSlot());
    if (known) return *known;
    Kind k;
    k.rebuilt = dynamic_cast<const Collider2D*>(&c) || dynamic_cast<const MeshFilter*>(&c) ||
                dynamic_cast<const Transform*>(&c) || dynamic_cast<const Joint2D*>(&c);
    k.slicer = dynamic_cast<const Slicer2D*>(&c) != nullptr;
    k.renderer = dynamic_cast<const MeshRenderer*>(&c) != nullptr;
    k.body = dynamic_cast<const Rigidbody2D*>(&c) != nullptr;
    known = k;
    return *known;
}

std::shared_ptr<Mesh> ToMesh(PieceMesh piece) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices.reserve(piece.positions.size());
    for (Vec2 p : piece.positions) mesh->vertices.emplace_back(p, 0.0f);
    mesh->uv = std::move(piece.uvs);
    mesh->triangles = std::move(piece.indices);
    return mesh;
}

}  // namespace

std::vector<Ref<Slicer2D>> PieceMaker::Make(Slicer2D& original,
                                            const std::vector<geometry::Polygon>& worldPieces) {
    std::vector<Ref<Slicer2D>> made;
    GameObject& from = original.gameObject();
    Transform& ft = from.transform();
    const Affine2 toLocal = ft.WorldToLocal();
    const UvMap uv = original.uvMap();
    const Vec3 localPos = ft.localPosition(), localScale = ft.localScale();
    const float localRot = ft.localRotation();
    auto* fromBody = from.GetComponent<Rigidbody2D>();
    auto* fromCollider = from.GetComponent<Collider2D>();
    const SliceHooks& hooks = SlicingSystem::Get().hooks();

    // Local outlines first, so a cut whose pieces would all be rejected leaves the object whole.
    // Each is decomposed once, for its mesh and its collider both.
    struct Local {
        geometry::Polygon outline;
        Vec2 centroid;
        geometry::Decomposition decomposition;
    };
    std::vector<Local> locals;
    locals.reserve(worldPieces.size());
    made.reserve(worldPieces.size());
    thread_local geometry::Polygon worldCentred, part, cleaned;
    for (const auto& world : worldPieces) {
        Local l;
        l.outline.reserve(world.size());
        for (Vec2 p : world) l.outline.push_back(toLocal.Apply(p));
        // Box2D sees the piece at its world size, so judge it there, point for point.
        const Vec2 wc = geometry::Centroid(world);
        worldCentred.clear();
        for (Vec2 p : world) worldCentred.push_back(p - wc);
        if (geometry::SignedArea(l.outline) < 0) {
            std::reverse(l.outline.begin(), l.outline.end());
            std::reverse(worldCentred.begin(), worldCentred.end());
        }
        l.centroid = geometry::Centroid(l.outline);
        for (Vec2& p : l.outline) p -= l.centroid;
        l.decomposition = geometry::Decompose(l.outline);
        const auto& parts = l.decomposition.parts;
        if (std::none_of(parts.begin(), parts.end(), [&](const geometry::ConvexPart& c) {
                part.clear();
                for (int k = 0; k < c.size; ++k) part.push_back(worldCentred[c.points[k]]);
                geometry::MakeCounterClockwise(part);
                geometry::Clean(part, geometry::kLinearSlop, cleaned);
                return geometry::IsPhysicsSafe(cleaned);
            }))
            continue;
        locals.push_back(std::move(l));
    }
    if (locals.size() < 2) return made;

    original.cut_ = true;
    for (Local& l : locals) {
        AwakeSuspension building;
        // Room for the copies, its collider and its mesh filter.
        GameObject& piece = GameObject::Create(from.name(), ft.parent(), from.components().size() + 2);
        piece.SetLayer(from.layer());
        piece.SetTag(from.tag());
        Transform& pt = piece.transform();
        // The centroid's place in the parent's space: the cut object's own scale and turn applied.
        const Vec2 offset = Vec2{l.centroid.x * localScale.x, l.centroid.y * localScale.y}.Rotated(localRot);
        pt.SetLocalPosition({localPos.x + offset.x, localPos.y + offset.y, localPos.z});
        pt.SetLocalRotation(localRot);
        pt.SetLocalScale(localScale);

        Slicer2D* slicer = nullptr;
        const auto leaveOut = [&hooks](const Component& c) {
            return KindOf(c).rebuilt || (hooks.copyComponent && !hooks.copyComponent(c));
        };
        // One pointer captured: small enough for the function wrapper to hold without allocating.
        struct Copying {
            Slicer2D*& slicer;
            Rigidbody2D* fromBody;
            const Transform& ft;
            Vec2 centroid;
        } copying{slicer, fromBody, ft, l.centroid};
        ComponentRegistry::CopyComponents(
            from, piece, leaveOut, [at = &copying](const Component& c, Component& copy) {
                // The copy is of the original's type.
                const Kind& kind = KindOf(c);
                if (kind.slicer) at->slicer = static_cast<Slicer2D*>(&copy);
                if (kind.renderer)
                    static_cast<MeshRenderer&>(copy).SetSharedMaterial(
                        static_cast<const MeshRenderer&>(c).sharedMaterial());
                if (auto* body = kind.body ? static_cast<Rigidbody2D*>(&copy) : nullptr;
                    body && at->fromBody) {
                    // The piece moves on as its part of the cut object moved.
                    const Rigidbody2D& fromBody = *at->fromBody;
                    const Vec2 r = at->ft.TransformPoint(at->centroid) - fromBody.position();
                    const float w = fromBody.angularVelocity() * kDeg2Rad;
                    body->SetVelocity(fromBody.velocity() + Vec2{-r.y * w, r.x * w});
                    body->SetAngularVelocity(fromBody.angularVelocity());
                }
            });
        auto& collider = piece.AddComponent<PolygonCollider2D>();
        if (fromCollider) collider.isTrigger = fromCollider->isTrigger;
        auto& mf = piece.AddComponent<MeshFilter>();
        const UvMap pieceUv = uv.Shifted(l.centroid);
        mf.sharedMesh = ToMesh(BuildPieceMesh(l.outline, l.decomposition, pieceUv));
        collider.SetPath(0, std::move(l.outline), std::move(l.decomposition.parts));
        if (!slicer) slicer = &piece.AddComponent<Slicer2D>();
        slicer->SetUvMap(pieceUv);
        building.Wake(piece);

        Anchoring::UpdateNewPiece(*slicer);
        made.emplace_back(slicer);
    }
    JointCutting::HandOver(from, made);
    for (const auto& ref : made)
        if (ref && hooks.onPiece) hooks.onPiece(*ref.get(), original);

    // The cut object stays until the end of the frame; it must not collide with its pieces meanwhile.
    for (auto* c : from.GetComponents<Collider2D>()) c->SetEnabled(false);
    if (fromBody) fromBody->simulated = false;
    Destroy(&from);
    return made;
}

}  // namespace engine::slicing
