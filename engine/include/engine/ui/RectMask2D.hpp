#pragma once
// Clips the graphics below it to its own rect (its screen bounds), for the drawing and for pointer
// hits: a scroll view's viewport carries one so rows scrolled out of it neither show nor click.
#include "engine/core/Component.hpp"

namespace engine {

class RectMask2D final : public Component {
  public:
    void Awake() override;
};

}  // namespace engine
