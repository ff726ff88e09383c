/*
 * Breaks joints that a cut passes through, and moves the joints of a cut object onto its pieces.
 * CutAlong measures the cut against the segment between a joint's two world anchors. HandOver
 * works in two passes: joints sitting on the cut object are copied to a piece and then broken,
 * after which joints elsewhere that are connected to its body are pointed at a piece's body. Both
 * passes pick the piece by the joint's world anchor and convert that point into the piece's own
 * space.
 */
#include "engine/slicing/JointCutting.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/geometry/Polygon.hpp"
#include "engine/physics/Joint2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/slicing/Slicer2D.hpp"

namespace engine::slicing {

namespace {

float PointSegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 d = b - a;
    const float len2 = d.SqrLength();
    // Clamping keeps the nearest point on the segment: for p (5,4) and the segment (0,0) to (2,0),
    // t is 2.5, becomes 1, and the distance is 5. A segment of zero length uses t = 0, the
    // distance to `a`.
    const float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
    return (a + d * t - p).Length();
}

bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const float d1 = Vec2::Cross(b - a, c - a), d2 = Vec2::Cross(b - a, d - a);
    const float d3 = Vec2::Cross(d - c, a - c), d4 = Vec2::Cross(d - c, b - c);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

float SegmentDistance(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    if (SegmentsCross(a, b, c, d)) return 0;
    // For segments that do not cross, the shortest distance is reached at an end of one of them.
    // Touching segments, which SegmentsCross rejects, come out as 0 here.
    return std::min({PointSegmentDistance(a, c, d), PointSegmentDistance(b, c, d),
                     PointSegmentDistance(c, a, b), PointSegmentDistance(d, a, b)});
}

// The piece whose outline holds `p`, else the one whose centre is nearest.
Slicer2D* PieceAt(const std::vector<Ref<Slicer2D>>& pieces, Vec2 p) {
    Slicer2D* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& ref : pieces) {
        Slicer2D* s = ref.get();
        // Pieces that are gone are skipped; with none left the result is null, which both callers
        // handle by breaking the joint.
        if (!s) continue;
        if (geometry::Contains(s->WorldOutline(), p)) return s;
        const float dist = (s->transform().position().xy() - p).Length();
        if (dist < bestDistance) {
            bestDistance = dist;
            best = s;
        }
    }
    return best;
}

}  // namespace

int JointCutting::CutAlong(Vec2 a, Vec2 b) {
    // Hits are gathered before the first break, so the list of joints is not walked while joints
    // are being broken. A hit that is gone by its turn is neither broken nor counted.
    std::vector<Ref<Joint2D>> hit;
    for (Joint2D* j : Joint2D::All())
        if (!j->broken() &&
            SegmentDistance(a, b, j->WorldAnchor(), j->WorldConnectedAnchor()) <= j->cutRadius)
            hit.emplace_back(j);
    int n = 0;
    for (const auto& ref : hit)
        if (Joint2D* j = ref.get()) {
            j->Break();
            ++n;
        }
    return n;
}

void JointCutting::HandOver(GameObject& from, const std::vector<Ref<Slicer2D>>& pieces) {
    // Joints on the cut object: a copy goes on the piece holding the anchor.
    for (Joint2D* j : from.GetComponents<Joint2D>()) {
        if (j->broken()) continue;
        const Vec2 at = j->WorldAnchor();
        Slicer2D* piece = PieceAt(pieces, at);
        const TypeInfo* info = ComponentRegistry::Instance().Find(*j);
        if (piece && info)
            if (auto* copy = dynamic_cast<Joint2D*>(piece->gameObject().AddComponent(info->name))) {
                ComponentRegistry::CopyFields(*j, *copy);
                // Set after CopyFields, which would otherwise leave the anchor in the cut object's
                // space. The world point stays the same: for an unrotated, unscaled piece at
                // (10,0), the point (12,1) becomes (2,1).
                copy->anchor = piece->transform().InverseTransformPoint(at);
                copy->Rebuild();
            }
        // Runs whether or not a copy was made, so a joint without a piece or a registered type
        // simply ends here.
        j->Break();
    }
    // Joints elsewhere that hold the cut object's body now hold the piece under their anchor.
    auto* body = from.GetComponent<Rigidbody2D>();
    if (!body) return;
    std::vector<Ref<Joint2D>> held;
    for (Joint2D* j : Joint2D::All())
        if (j->connectedBody.get() == body && !j->broken()) held.emplace_back(j);
    for (const auto& ref : held) {
        Joint2D* j = ref.get();
        if (!j) continue;
        // Read while the joint still refers to the old body, since the point is needed in world
        // space before `connectedBody` changes.
        const Vec2 at = j->WorldConnectedAnchor();
        Slicer2D* piece = PieceAt(pieces, at);
        auto* pieceBody = piece ? piece->GetComponent<Rigidbody2D>() : nullptr;
        // Without a live piece, or with one that has no body, there is nothing to connect to.
        if (!pieceBody) {
            j->Break();
            continue;
        }
        j->connectedBody = pieceBody;
        j->connectedAnchor = piece->transform().InverseTransformPoint(at);
        j->Rebuild();
    }
}

}  // namespace engine::slicing
