#pragma once
// One per scene: tests every press and release of the primary pointer against the 2D colliders
// under it and drives the WorldTouchAble components it finds. Touches on the UI are left to it.
#include "engine/core/Component.hpp"

namespace game {

class WorldTouchAble;

class WorldTouchEvent final : public engine::Component {
  public:
    static inline WorldTouchEvent* instance = nullptr;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetButtonsToNormal();

  private:
    // Every WorldTouchAble whose collider covers the pointer, in the physics query's order.
    static std::vector<WorldTouchAble*> UnderPointer();
};

}  // namespace game
