/*
 * Draws one untextured quad and tells its material where a round hole lies on the screen. Populate
 * converts the corners, the hole's centre and its radius to screen space through the canvas, so
 * they can be compared in the same units. The hole is read afresh on each Populate; without a hole
 * or a canvas, centre and radius are zero.
 */
#include "engine/ui/MaskHole.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/render/Material.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

SHARDFALL_COMPONENT(MaskHole) {
    type.Field<Color>("color", &MaskHole::color)
        .Field<bool>("raycastTarget", &MaskHole::raycastTarget)
        .Field("hole", &MaskHole::hole)
        .Field("softEdge", &MaskHole::softEdge);
}

MaskHole::MaskHole() : material_(std::make_shared<Material>("ui_hole")) {}

Vec2 MaskHole::holeCenter() const {
    const Canvas* c = canvas();
    if (!hole || !c) return {};
    const auto* rt = hole->gameObject().GetComponent<RectTransform>();
    const Vec2 local = rt ? rt->rect().center() : Vec2{};
    return c->LocalToScreen(*hole).Apply(local);
}

float MaskHole::holeRadius() const {
    const Canvas* c = canvas();
    if (!hole || !c || !hole->gameObject().activeInHierarchy()) return 0;
    const auto* rt = hole->gameObject().GetComponent<RectTransform>();
    if (!rt) return 0;
    const Rect r = rt->rect();
    const Affine2 m = c->LocalToScreen(*hole);
    // The smaller half-axis of the drawn rect, so a squashed element gives the hole that fits it.
    const float sx = std::hypot(m.a, m.b) * r.width / 2;
    const float sy = std::hypot(m.c, m.d) * r.height / 2;
    return std::max(0.0f, std::min(sx, sy));
}

void MaskHole::Populate(UiMesh& out) {
    const Rect r = rectTransform().rect();
    // The shader reads screen pixels from the texture coordinates, so they carry the corners'
    // places on the screen.
    Vec2 uv0 = r.min(), uv1 = r.max();
    if (const Canvas* c = canvas()) {
        const Affine2 m = c->LocalToScreen(transform());
        uv0 = m.Apply(r.min());
        uv1 = m.Apply(r.max());
    }
    out.AddQuad(nullptr, r.min(), r.max(), uv0, uv1, drawColor());
    const Vec2 centre = holeCenter();
    material_->SetVector("_HoleCenter", {centre.x, centre.y, 0, 0});
    material_->SetFloat("_HoleRadius", holeRadius());
    // Keeps the edge width above zero, even when softEdge is zero or negative.
    material_->SetFloat("_SoftEdge", std::max(softEdge, 0.001f));
}

}  // namespace engine
