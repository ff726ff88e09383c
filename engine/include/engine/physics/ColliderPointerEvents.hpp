#pragma once
// Sends the primary pointer's press and release to the 2D collider under it, as the component
// hooks OnMouseDown, OnMouseUp and OnMouseUpAsButton of that collider's object. The collider
// nearest the camera (lowest z) wins when several overlap; disabled colliders get nothing. The UI
// does not block these: world buttons sit under full-screen input panels.
#include "engine/core/Engine.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class Collider2D;

class ColliderPointerEvents final : public EngineSystem {
  public:
    // The current engine's instance, added after the input system when missing.
    static ColliderPointerEvents& Ensure();
    void BeginFrame() override;

  private:
    Ref<Collider2D> pressed_;
};

}  // namespace engine
