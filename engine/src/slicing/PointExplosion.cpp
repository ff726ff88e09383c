#include "engine/slicing/PointExplosion.hpp"

#include <cmath>

#include "engine/slicing/LinearSplit.hpp"

namespace engine::slicing {

using geometry::Polygon;

namespace {

// Straight from the generator's bits, so every standard library gives the same numbers.
double Unit(std::mt19937& random) {
    return double(random() >> 5) * (1.0 / 134217728.0);
}

}  // namespace

std::vector<Polygon> ExplodeSplit(const Polygon& outline, Vec2 point, std::mt19937& random, int cuts) {
    std::vector<Polygon> pieces;
    if (cuts <= 0 || !geometry::Contains(outline, point)) return pieces;
    const auto tris = geometry::Triangulate(outline);
    if (tris.empty()) return pieces;
    double total = 0;
    std::vector<double> upTo;
    upTo.reserve(tris.size());
    for (const auto& t : tris) {
        total += std::fabs(double(geometry::SignedArea({outline[t[0]], outline[t[1]], outline[t[2]]})));
        upTo.push_back(total);
    }
    const geometry::Bounds box = geometry::BoundsOf(outline);
    // Lines reach past the outline's box on both sides, so they enter and leave every piece.
    const double reach = 2.0 * (double(box.max.x - box.min.x) + double(box.max.y - box.min.y)) + 1.0;

    pieces.push_back(outline);
    bool cut = false;
    std::vector<Polygon> next;
    for (int c = 0; c < cuts; ++c) {
        // A point spread evenly over the outline's area: a triangle by area, then a point in it.
        const double pick = Unit(random) * total;
        size_t k = 0;
        while (k + 1 < upTo.size() && upTo[k] <= pick) ++k;
        double r1 = Unit(random), r2 = Unit(random);
        if (r1 + r2 > 1) r1 = 1 - r1, r2 = 1 - r2;
        const Vec2 p0 = outline[tris[k][0]], p1 = outline[tris[k][1]], p2 = outline[tris[k][2]];
        const double px = p0.x + r1 * (double(p1.x) - p0.x) + r2 * (double(p2.x) - p0.x);
        const double py = p0.y + r1 * (double(p1.y) - p0.y) + r2 * (double(p2.y) - p0.y);
        const double angle = Unit(random) * 2 * kPi;
        const double ux = std::cos(angle) * reach, uy = std::sin(angle) * reach;
        const Vec2 a{float(px - ux), float(py - uy)}, b{float(px + ux), float(py + uy)};

        next.clear();
        for (Polygon& piece : pieces) {
            std::vector<Polygon> split = LinearSplit(piece, a, b);
            if (split.empty()) {
                next.push_back(std::move(piece));
                continue;
            }
            cut = true;
            for (Polygon& s : split) next.push_back(std::move(s));
        }
        pieces.swap(next);
    }
    if (!cut) pieces.clear();
    return pieces;
}

}  // namespace engine::slicing
