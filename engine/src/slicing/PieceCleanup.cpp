#include "engine/slicing/PieceCleanup.hpp"

#include <cmath>

namespace engine::slicing {

using geometry::Polygon;

Polygon CleanPiece(const Polygon& piece) {
    Polygon c = geometry::Clean(piece, kPieceWeld);
    if (c.size() < 3) return {};
    geometry::MakeCounterClockwise(c);
    const float area = geometry::Area(c);
    if (!(area >= kMinPieceArea)) return {};
    double perimeter = 0;
    for (size_t i = 0; i < c.size(); ++i) perimeter += Vec2::Distance(c[i], c[(i + 1) % c.size()]);
    if (2 * double(area) < double(kMinPieceThickness) * perimeter) return {};
    return c;
}

std::vector<Polygon> CleanPieces(const std::vector<Polygon>& pieces) {
    std::vector<Polygon> out;
    out.reserve(pieces.size());
    for (const Polygon& p : pieces) {
        Polygon c = CleanPiece(p);
        if (!c.empty()) out.push_back(std::move(c));
    }
    return out;
}

}  // namespace engine::slicing
