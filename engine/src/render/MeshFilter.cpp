/*
 * Gives a filter its own editable mesh and checks mesh data for consistency.
 */
#include "engine/render/MeshFilter.hpp"

#include "engine/core/Reflection.hpp"

namespace engine {

SHARDFALL_COMPONENT(MeshFilter) {}

Mesh& MeshFilter::mesh() {
    // The first edit copies the shared mesh, so its other holders see no change; without one it
    // starts empty.
    if (!owns_ || !sharedMesh) {
        sharedMesh = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
        owns_ = true;
    }
    return *sharedMesh;
}

bool Mesh::IsValid() const {
    if (triangles.size() % 3 != 0) return false;
    if (!uv.empty() && uv.size() != vertices.size()) return false;
    if (!colors.empty() && colors.size() != vertices.size()) return false;
    for (auto i : triangles)
        if (i >= vertices.size()) return false;
    return true;
}

}  // namespace engine
