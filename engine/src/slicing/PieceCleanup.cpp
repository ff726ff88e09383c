#include "engine/slicing/PieceCleanup.hpp"

#include <algorithm>
#include <cmath>

namespace engine::slicing {

using geometry::Polygon;

namespace {

// Thinner than kMinPieceThickness, measured as twice the area over the perimeter. The
// perimeter along the axes is never shorter, so most pieces pass without a square root.
bool Thin(const Polygon& c, float area) {
    const double limit = 2 * double(area) / double(kMinPieceThickness);
    double axes = 0;
    for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++)
        axes += std::fabs(double(c[i].x) - c[j].x) + std::fabs(double(c[i].y) - c[j].y);
    if (axes <= limit) return false;
    double perimeter = 0;
    for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) perimeter += Vec2::Distance(c[i], c[j]);
    return perimeter > limit;
}

}  // namespace

bool CleanPiece(const Polygon& piece, Polygon& c) {
    geometry::Clean(piece, kPieceWeld, c);
    if (c.size() < 3) return false;
    float area = geometry::SignedArea(c);
    if (area < 0) {
        std::reverse(c.begin(), c.end());
        area = -area;
    }
    if (!(area >= kMinPieceArea) || Thin(c, area)) {
        c.clear();
        return false;
    }
    return true;
}

Polygon CleanPiece(const Polygon& piece) {
    Polygon c;
    CleanPiece(piece, c);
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
