#pragma once
// A scroll view: moves `content` inside `viewport` (this object's rect when unset). The normalised
// position is 0 with the content's left (bottom) edge on the viewport's, 1 with its right (top)
// edge on the viewport's; content no larger than the viewport reads 0. Dragging with the pointer
// moves the content along the enabled axes, kept inside that range.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class RectTransform;

class ScrollRect final : public Component {
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = false;

    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(0, value); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(1, value); }

    void Update() override;

  private:
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float value);
    RectTransform* View() const;
    // Content and viewport edges along an axis, in the viewport's space.
    bool Extents(int axis, float& contentMin, float& contentMax, float& viewMin, float& viewMax) const;
    bool dragging_ = false;
    Vec2 lastPointer_;
};

}  // namespace engine
