/*
 * Keeps a process-wide list of live cameras, picks the one to use as main, and converts points
 * between screen pixels and the world by an orthographic view. Constructor and destructor maintain
 * the list, so it holds disabled cameras too. Both conversions share halfExtents and read the
 * screen size at the time of the call.
 */
#include "engine/render/Camera.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Screen.hpp"

namespace engine {

SHARDFALL_COMPONENT(Camera) {
    type.Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearBackground", &Camera::clearBackground)
        .Field("depth", &Camera::depth)
        .Field("fieldOfView", &Camera::fieldOfView);
}

namespace {
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> all;
    return all;
}
}  // namespace

Camera::Camera() {
    Registry().push_back(this);
}

Camera::~Camera() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Camera*>& Camera::All() {
    return Registry();
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (auto* c : Registry()) {
        if (!c->isActiveAndEnabled()) continue;
        // A tagged camera wins wherever it stands in the list; without one the first active camera
        // is returned, or null if none is active.
        if (c->gameObject().tag() == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

float Camera::aspect() const {
    return float(Screen::width()) / float(std::max(1, Screen::height()));
}

Vec2 Camera::halfExtents() const {
    return {orthographicSize * aspect(), orthographicSize};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 half = halfExtents();
    Vec3 c = transform().position();
    // With a width of 800 and half.x of 8, pixel 600 maps to 0.5 and lands 4 units right of the
    // camera.
    float x = c.x + (screen.x / float(Screen::width()) * 2.0f - 1.0f) * half.x;
    float y = c.y + (screen.y / float(Screen::height()) * 2.0f - 1.0f) * half.y;
    return {x, y, screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 half = halfExtents();
    Vec3 c = transform().position();
    float x = ((world.x - c.x) / half.x + 1.0f) * 0.5f * float(Screen::width());
    float y = ((world.y - c.y) / half.y + 1.0f) * 0.5f * float(Screen::height());
    return {x, y, world.z};
}

}  // namespace engine
