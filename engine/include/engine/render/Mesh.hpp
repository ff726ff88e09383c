#pragma once
// A triangle mesh in local units: positions, texture coordinates (one per vertex, or none) and
// triangles as index triples.
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;                  // empty or one per vertex
    std::vector<Color> colors;             // empty or one per vertex
    std::vector<std::uint32_t> triangles;  // 3 per triangle
    // True when every index is in range, the list is whole triangles and uv/colors fit.
    bool IsValid() const;
};

}  // namespace engine
