#pragma once
// Lays its object out inside its parent's rectangle. The anchors are fractions of the parent's
// rect; with both anchors equal the size is `sizeDelta`, and apart the rect stretches between them
// (plus `sizeDelta`). The pivot (fractions of this rect) sits at `anchoredPosition` from the anchor
// point, and that is what is written to the Transform's local position (x, y; z is kept).
// Layout is written when a field or the parent's size changed, so code that moves the Transform
// directly keeps its placement until then.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // lower left corner and size
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

class RectTransform final : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    void Awake() override { Apply(); }

    void SetAnchoredPosition(Vec2 p);
    void SetSizeDelta(Vec2 s);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 p);
    // Sets the size along one axis (0 x, 1 y), whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // This rect in its own local space (the pivot at the origin).
    Rect rect() const;
    Vec2 size() const {
        Rect r = rect();
        return {r.width, r.height};
    }

    // Writes the layout to the Transform when anything it depends on changed (or always with `force`).
    void Apply(bool force = false);

    // A canvas's own rect: set by the Canvas, never laid out in a parent.
    bool isCanvasRoot() const;

  private:
    Rect ParentRect() const;
    struct Applied {
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect parent;
        bool operator==(const Applied&) const = default;
    };
    Applied last_{};
    bool applied_ = false;
};

}  // namespace engine
