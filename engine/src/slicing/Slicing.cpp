/*
 * Cuts scene objects along a segment or shatters them around a point, and pushes the resulting
 * pieces apart. Both kinds of cut gather candidates by bounding box, split each world outline, and
 * let PieceMaker replace the object with its pieces. An object counts as cut only if PieceMaker
 * returns pieces; otherwise it stays whole and yields no result. The push methods take such a
 * result afterwards and act on whichever pieces still exist.
 */
#include "engine/slicing/Slicing.hpp"

#include <algorithm>

#include "engine/core/Transform.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/slicing/LinearSplit.hpp"
#include "engine/slicing/PointExplosion.hpp"
#include "engine/slicing/SegmentBounds.hpp"
#include "engine/slicing/Slicer2D.hpp"
#include "engine/slicing/SlicingSystem.hpp"
#include "slicing/PieceMaker.hpp"

namespace engine::slicing {

namespace {

// Those a segment may reach, by a box found without building any outline; the cut still tests
// each outline itself, so the box only has to be large enough. Taken before cutting: pieces made
// by this cut are not cut again by it.
std::vector<Ref<Slicer2D>> CandidatesNear(Vec2 a, Vec2 b, int layers) {
    std::vector<Slicer2D*> near;
    SlicingSystem::Get().CandidatesIn(SegmentBounds(a, b), layers, near);
    // Held as Refs, since hooks run between cuts and may destroy a candidate before its turn.
    return {near.begin(), near.end()};
}

// The stretches of ab inside `outline`: crossings sorted along the segment, kept where the middle
// of a stretch is inside.
void ReportEdges(const geometry::Polygon& outline, Vec2 a, Vec2 b) {
    const auto& hook = SlicingSystem::Get().hooks().onSliceEdge;
    if (!hook) return;
    const Vec2 d = b - a;
    std::vector<float> ts{0.0f, 1.0f};
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 p = outline[i], q = outline[(i + 1) % outline.size()], e = q - p;
        const float den = Vec2::Cross(d, e);
        // An edge parallel to the segment has no single crossing; its neighbours supply the ends
        // of the stretch.
        if (den == 0) continue;
        // Both are fractions, t along ab and u along the edge. From (-1, 1) to (3, 1) through a
        // square from (0, 0) to (2, 2), t is 0.25 and 0.75; only the middle stretch has its
        // midpoint inside, so the hook gets (0, 1) and (2, 1).
        const float t = Vec2::Cross(p - a, e) / den, u = Vec2::Cross(p - a, d) / den;
        if (t > 0 && t < 1 && u >= 0 && u <= 1) ts.push_back(t);
    }
    std::sort(ts.begin(), ts.end());
    for (std::size_t i = 0; i + 1 < ts.size(); ++i) {
        // A crossing through a corner is found on both edges that meet there, giving equal values
        // and an empty stretch.
        if (ts[i + 1] - ts[i] <= 0) continue;
        if (geometry::Contains(outline, a + d * ((ts[i] + ts[i + 1]) * 0.5f)))
            hook(a + d * ts[i], a + d * ts[i + 1]);
    }
}

void Push(Slicer2D* piece, Vec2 direction, float amount) {
    if (!piece) return;
    auto* body = piece->GetComponent<Rigidbody2D>();
    // Only dynamic bodies are pushed; pieces without a body or with another body type are left as
    // they are.
    if (!body || body->bodyType != RigidbodyType2D::Dynamic) return;
    const Vec2 at = piece->transform().position().xy();
    body->AddForceAtPosition(direction.Normalized() * amount, at);
}

}  // namespace

std::vector<SliceResult> Slicing::LinearCutAll(Vec2 a, Vec2 b, int layers) {
    std::vector<SliceResult> results;
    const auto& refuse = SlicingSystem::Get().hooks().refuseCut;
    for (const auto& ref : CandidatesNear(a, b, layers)) {
        Slicer2D* s = ref.get();
        if (!s || !s->IsCuttable()) continue;
        // The refusal hook is asked here only; a direct call to LinearCut does not consult it.
        if (refuse && refuse(*s, a, b)) continue;
        SliceResult r;
        if (LinearCut(*s, a, b, r)) results.push_back(std::move(r));
    }
    return results;
}

// Leaves `out` untouched when it returns false. The outline is taken before the pieces are made
// and reused for the edge report, which is sent only once the cut has succeeded.
bool Slicing::LinearCut(Slicer2D& s, Vec2 a, Vec2 b, SliceResult& out) {
    if (!s.IsCuttable()) return false;
    const geometry::Polygon outline = s.WorldOutline();
    if (outline.empty() || !SegmentOverlapsBounds(a, b, outline)) return false;
    const auto pieces = LinearSplit(outline, a, b);
    if (pieces.size() < 2) return false;
    auto made = PieceMaker::Make(s, pieces);
    // PieceMaker gives nothing back when fewer than two pieces pass its physics check, and the
    // object is then still whole.
    if (made.empty()) return false;
    ReportEdges(outline, a, b);
    // The cut object is still alive here, as its destruction waits for the end of the frame.
    out = {Ref<GameObject>(&s.gameObject()), std::move(made)};
    return true;
}

std::vector<SliceResult> Slicing::ExplodeAll(Vec2 point, int layers, std::mt19937& random) {
    std::vector<SliceResult> results;
    for (const auto& ref : CandidatesNear(point, point, layers)) {
        Slicer2D* s = ref.get();
        if (!s || !s->IsCuttable()) continue;
        const geometry::Polygon outline = s->WorldOutline();
        // The candidate box is only a rough cover, so the point must still be tested against the
        // outline itself.
        if (outline.empty() || !geometry::Contains(outline, point)) continue;
        // All objects draw from the same generator, so the order of the candidates affects how
        // each one shatters.
        const auto pieces = ExplodeSplit(outline, point, random);
        if (pieces.size() < 2) continue;
        auto made = PieceMaker::Make(*s, pieces);
        if (made.empty()) continue;
        results.push_back({Ref<GameObject>(&s->gameObject()), std::move(made)});
    }
    return results;
}

void Slicing::PushPieces(const SliceResult& result, Vec2 a, Vec2 b, float amount) {
    // The segment turned a quarter counter-clockwise, pointing to its left; Push normalizes it, so
    // a longer cut does not push harder.
    const Vec2 normal = Vec2{a.y - b.y, b.x - a.x};
    for (const auto& ref : result.pieces) {
        Slicer2D* p = ref.get();
        if (!p) continue;
        // For a = (0, 0), b = (2, 0) and a piece at (1, 1) this is 2, so the piece is pushed along
        // (0, 2), away from the cut. A piece exactly on the line goes left.
        const float side = Vec2::Cross(b - a, p->transform().position().xy() - a);
        Push(p, side >= 0 ? normal : -normal, amount);
    }
}

void Slicing::PushPiecesFrom(const SliceResult& result, Vec2 point, float amount) {
    for (const auto& ref : result.pieces) {
        Slicer2D* p = ref.get();
        if (p) Push(p, p->transform().position().xy() - point, amount);
    }
}

}  // namespace engine::slicing
