/*
 * Fills a Box2D polygon from a checked hull in three steps: points turned to start where Set
 * would, normals from their edges, then the centroid. The float operations keep Set's order, since
 * regrouping them could change the last bits and fail the debug comparison.
 */
#include "HullShape.hpp"

#include <cstddef>
#include <cstring>

#include "engine/core/Assert.hpp"

namespace engine {

namespace {

// Set's centroid: triangles fanned from the first point, in floats, in its order of operations.
b2Vec2 HullCentroid(const b2Vec2* vs, int count) {
    b2Vec2 c(0.0f, 0.0f);
    float area = 0.0f;
    const b2Vec2 s = vs[0];
    const float inv3 = 1.0f / 3.0f;
    for (int i = 0; i < count; ++i) {
        const b2Vec2 p1 = vs[0] - s;
        const b2Vec2 p2 = vs[i] - s;
        const b2Vec2 p3 = i + 1 < count ? vs[i + 1] - s : vs[0] - s;
        const b2Vec2 e1 = p2 - p1;
        const b2Vec2 e2 = p3 - p1;
        const float d = b2Cross(e1, e2);
        const float triangleArea = 0.5f * d;
        area += triangleArea;
        c += triangleArea * inv3 * (p1 + p2 + p3);
    }
    // The sum is relative to s, which is added back. The unit square from (1, 0) has two triangles
    // of area 0.5, summing to (-0.5, 0.5), so the centroid is (0.5, 0.5).
    c = (1.0f / area) * c + s;
    return c;
}

#ifndef NDEBUG
bool SameAsSet(const b2PolygonShape& shape, const Vec2* hull, int count) {
    b2Vec2 points[b2_maxPolygonVertices];
    for (int i = 0; i < count; ++i) points[i].Set(hull[i].x, hull[i].y);
    b2PolygonShape set;
    set.Set(points, count);
    if (set.m_count != shape.m_count ||
        std::memcmp(&set.m_centroid, &shape.m_centroid, sizeof set.m_centroid))
        return false;
    const auto n = static_cast<std::size_t>(set.m_count);
    // Compares bytes, so even 0 and -0 differ.
    return !std::memcmp(set.m_vertices, shape.m_vertices, n * sizeof(b2Vec2)) &&
           !std::memcmp(set.m_normals, shape.m_normals, n * sizeof(b2Vec2));
}
#endif

}  // namespace

void SetCheckedHull(b2PolygonShape& shape, const Vec2* hull, int count) {
    const int m = count;
    SHARDFALL_ASSERT(m >= 3 && m <= b2_maxPolygonVertices, "a checked hull has 3 to 8 points");
    // Set's wrap starts at the rightmost point (the lowest of equals) and goes counter-clockwise.
    int first = 0;
    for (int i = 1; i < m; ++i) {
        const Vec2 p = hull[i], f = hull[first];
        if (p.x > f.x || (p.x == f.x && p.y < f.y)) first = i;
    }
    shape.m_count = m;
    for (int i = 0; i < m; ++i) {
        // Wraps past the end: with first 1 of 4 points, the order is 1, 2, 3, 0.
        const Vec2 p = hull[first + i < m ? first + i : first + i - m];
        shape.m_vertices[i].Set(p.x, p.y);
    }
    for (int i = 0; i < m; ++i) {
        const b2Vec2 edge = shape.m_vertices[Next(i, m)] - shape.m_vertices[i];
        // Gives (edge.y, -edge.x), which points outward on a counter-clockwise hull: edge (0, 1)
        // gives (1, 0). It needs all vertices in place and no two neighbours equal.
        shape.m_normals[i] = b2Cross(edge, 1.0f);
        shape.m_normals[i].Normalize();
    }
    shape.m_centroid = HullCentroid(shape.m_vertices, m);
    // Debug builds prove it on every fixture the tests and levels make.
    SHARDFALL_ASSERT(SameAsSet(shape, hull, count), "a checked hull filled unlike b2PolygonShape::Set");
}

}  // namespace engine
