#pragma once
// Project physics data: gravity, solver iterations and the layer matrix (which of the 16 collision
// layers touch which). Read from "ProjectSettings/physics.json"; every pair collides by default.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.hpp"

namespace engine {

constexpr int kPhysicsLayers = 16;
constexpr int kAllLayers = -1;  // a query layer mask that takes every layer

struct PhysicsSettings {
    Vec2 gravity{0, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
    std::array<std::uint16_t, kPhysicsLayers> masks;  // bit b of masks[a]: layer a touches layer b

    PhysicsSettings() { masks.fill(0xFFFF); }

    bool Collides(int a, int b) const;
    void SetCollides(int a, int b, bool collide);  // symmetric; out-of-range layers are ignored

    // Parses the JSON text; bad entries are skipped with a log line naming `source` and the value.
    static PhysicsSettings Parse(std::string_view json, std::string_view source);
    // The project file; the defaults (and a log line) when it is missing or unreadable.
    static PhysicsSettings LoadProject();
};

}  // namespace engine
