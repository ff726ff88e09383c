/*
 * Works out a UI element's rect and local position from its anchors, pivot, offset and size.
 * rect() asks the parent for its rect, and so on upwards until a canvas root or a parent without a
 * RectTransform. Setters write their field and call Apply; a field written directly moves the
 * element only at the next Apply.
 */
#include "engine/ui/RectTransform.hpp"

#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine {

SHARDFALL_COMPONENT(RectTransform) {
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

bool RectTransform::isCanvasRoot() const {
    return GetComponent<Canvas>() != nullptr;
}

Rect RectTransform::ParentRect() const {
    Transform* p = transform().parent();
    if (!p) return {};
    if (auto* rt = p->GetComponent<RectTransform>()) return rt->rect();
    return {};
}

// The rect is in the element's own space, with the pivot at the origin. Anchors 0 to 1 in a parent
// 800 wide with sizeDelta -20 give width 780, and pivot 0.5 puts x at -390.
Rect RectTransform::rect() const {
    Vec2 s = sizeDelta;
    if (!isCanvasRoot()) {
        Rect pr = ParentRect();
        s.x += (anchorMax.x - anchorMin.x) * pr.width;
        s.y += (anchorMax.y - anchorMin.y) * pr.height;
    }
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::Apply(bool force) {
    if (isCanvasRoot()) return;
    Applied now{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, ParentRect()};
    // The parent's rect is part of the comparison, so a resized parent moves the element though
    // its own fields are unchanged.
    if (!force && applied_ && now == last_) return;
    last_ = now;
    applied_ = true;
    const Rect& pr = now.parent;
    // The pivot's place in the parent: the anchor point (the anchors' box, at our pivot) plus the offset.
    Vec2 lo{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
    Vec2 hi{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
    Vec2 at{Lerp(lo.x, hi.x, pivot.x) + anchoredPosition.x, Lerp(lo.y, hi.y, pivot.y) + anchoredPosition.y};
    // Depth is not part of the layout, so z is carried over.
    Vec3 p = transform().localPosition();
    transform().SetLocalPosition({at.x, at.y, p.z});
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    anchoredPosition = p;
    Apply();
}

void RectTransform::SetSizeDelta(Vec2 s) {
    sizeDelta = s;
    Apply();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
    Apply();
}

void RectTransform::SetPivot(Vec2 p) {
    pivot = p;
    Apply();
}

// The reverse of rect(): for size 300 with anchors 0 to 1 in a parent 800 wide, sizeDelta becomes
// -500. A canvas root ignores its anchors, so there sizeDelta is the size itself.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect pr = isCanvasRoot() ? Rect{} : ParentRect();
    if (axis == 0)
        sizeDelta.x = size - (anchorMax.x - anchorMin.x) * pr.width;
    else
        sizeDelta.y = size - (anchorMax.y - anchorMin.y) * pr.height;
    Apply();
}

}  // namespace engine
