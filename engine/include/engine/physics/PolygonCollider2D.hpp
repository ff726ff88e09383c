#pragma once
#include "engine/geometry/Polygon.hpp"
#include "engine/physics/Collider2D.hpp"

namespace engine {

// Closed outlines (any winding, convex or not) in the object's local space. Each is split into convex
// fixtures of at most 8 vertices; slivers Box2D would reject are skipped with a log line.
class PolygonCollider2D final : public Collider2D {
  public:
    std::vector<std::vector<Vec2>> paths;

    int pathCount() const { return static_cast<int>(paths.size()); }
    const std::vector<Vec2>& GetPath(int index) const { return paths.at(static_cast<std::size_t>(index)); }
    void SetPath(int index, std::vector<Vec2> points);  // grows the list as needed
    // The same with the points' convex parts (geometry::Decompose), worked out by the caller for
    // its own use too; kept while the path stays as it is.
    void SetPath(int index, std::vector<Vec2> points, std::vector<geometry::ConvexPart> parts);

  protected:
    void BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out,
                     std::vector<std::string>& skipped) const override;
    void ShapeKey(std::vector<float>& key) const override;
    bool HasShapeKey(const std::vector<float>& key) const override;

  private:
    // Each path's convex parts and the points they were found for: a rebuild (a move, a scale
    // tween) does not decompose the outline again.
    struct PathParts {
        std::vector<Vec2> points;
        std::vector<geometry::ConvexPart> parts;
    };
    mutable std::vector<PathParts> parts_;
    const std::vector<geometry::ConvexPart>& PartsOf(std::size_t path) const;
};

}  // namespace engine
