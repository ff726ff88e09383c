#pragma once
// An orthographic camera looking down -z at the world. Screen points are game-area pixels with
// the origin at the lower left (see Screen); z of a world point is kept as the screen point's z.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class Camera final : public Component {
  public:
    Camera();
    ~Camera() override;

    float orthographicSize = 6.4f;  // half the visible height in world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    bool clearBackground = true;
    float depth = 0;  // cameras draw from low depth to high
    // Vertical view angle in degrees of a perspective view; our views are orthographic, so only
    // scene code that widens it for a screen shape reads it.
    float fieldOfView = 60;

    // The enabled camera tagged "MainCamera", else the first enabled one; nullptr when none.
    static Camera* main();
    static const std::vector<Camera*>& All();

    float aspect() const;      // screen width / height
    Vec2 halfExtents() const;  // visible half width and height in world units
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;

  private:
    std::size_t registryIndex_ = 0;
};

}  // namespace engine
