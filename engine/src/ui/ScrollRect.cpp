/*
 * Moves a content element behind a viewport as the pointer drags. Update turns the pointer's move
 * into a change of normalised position, and SetNormalizedPosition turns that into a new anchored
 * position for the content. Both rest on Extents, which measures content and viewport along one
 * axis in the viewport's space. Content that is no larger than the viewport does not scroll.
 */
#include "engine/ui/ScrollRect.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

SHARDFALL_COMPONENT(ScrollRect) {
    type.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical);
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

bool ScrollRect::Extents(int axis, float& cMin, float& cMax, float& vMin, float& vMax) const {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return false;
    Rect cr = c->rect(), vr = v->rect();
    Affine2 toView = v->transform().WorldToLocal() * c->transform().LocalToWorld();
    // Only two opposite corners are transformed; min and max put them back in order if a negative
    // scale swapped them.
    Vec2 a = toView.Apply(cr.min()), b = toView.Apply(cr.max());
    cMin = axis == 0 ? std::min(a.x, b.x) : std::min(a.y, b.y);
    cMax = axis == 0 ? std::max(a.x, b.x) : std::max(a.y, b.y);
    vMin = axis == 0 ? vr.x : vr.y;
    vMax = axis == 0 ? vr.x + vr.width : vr.y + vr.height;
    return true;
}

// 0 means the low edges (left or bottom) meet and 1 means the high edges meet. Content from -200
// to 800 in a view from 0 to 400 has range 600 and position 200 / 600, about 0.33.
float ScrollRect::NormalizedPosition(int axis) const {
    float cMin, cMax, vMin, vMax;
    if (!Extents(axis, cMin, cMax, vMin, vMax)) return 0;
    float range = (cMax - cMin) - (vMax - vMin);
    if (range <= 1e-4f) return 0;
    return (vMin - cMin) / range;
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
    float cMin, cMax, vMin, vMax;
    if (!Extents(axis, cMin, cMax, vMin, vMax)) return;
    float range = (cMax - cMin) - (vMax - vMin);
    if (range <= 1e-4f) return;
    // With that same content, value 0.5 wants its low edge at -300, so delta is -100.
    float delta = (vMin - value * range) - cMin;  // in viewport units
    RectTransform* c = content.get();
    // The move is made in the content's parent space, where its anchored position lives.
    Vec2 d = axis == 0 ? Vec2{delta, 0} : Vec2{0, delta};
    // Transformed as a vector, because a distance must not pick up the offset between the two
    // spaces.
    if (Transform* parent = c->transform().parent())
        d = (parent->WorldToLocal() * View()->transform().LocalToWorld()).ApplyVector(d);
    c->SetAnchoredPosition(c->anchoredPosition + d);
}

void ScrollRect::Update() {
    RectTransform* v = View();
    if (!v || !content) return;
    Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    if (!canvas) return;
    Vec2 p = Input::mousePosition().xy();
    if (Input::GetMouseButtonDown(0)) {
        // A drag counts only if the press began inside the viewport; it may then leave it. Setting
        // lastPointer_ here keeps the first step from jumping from an old position.
        dragging_ = v->rect().Contains(canvas->rootCanvas()->ScreenToLocal(v->transform(), p));
        lastPointer_ = p;
    }
    if (!Input::GetMouseButton(0)) dragging_ = false;
    if (!dragging_ || p == lastPointer_) return;
    // The pointer's move in viewport units, applied as a change of normalised position.
    Canvas* root = canvas->rootCanvas();
    Vec2 a = root->ScreenToLocal(v->transform(), lastPointer_), b = root->ScreenToLocal(v->transform(), p);
    lastPointer_ = p;
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        float cMin, cMax, vMin, vMax;
        if (!Extents(axis, cMin, cMax, vMin, vMax)) continue;
        float range = (cMax - cMin) - (vMax - vMin);
        if (range <= 1e-4f) continue;
        float move = axis == 0 ? b.x - a.x : b.y - a.y;
        // Minus, so the content follows the pointer: a move of 60 over range 600 lowers the
        // position by 0.1, which shifts the content by +60. The clamp stops it at either end.
        SetNormalizedPosition(axis, Clamp01(NormalizedPosition(axis) - move / range));
    }
}

}  // namespace engine
