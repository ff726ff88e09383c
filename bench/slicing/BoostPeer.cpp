// Peer split with Boost.Geometry at its fastest: rescaling off, the clip polygon's storage reused.
#define BOOST_GEOMETRY_NO_ROBUSTNESS
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/register/point.hpp>

#include "SliceShapes.hpp"

namespace {

struct BgPoint {
    double x, y;
};

}  // namespace

BOOST_GEOMETRY_REGISTER_POINT_2D(BgPoint, double, boost::geometry::cs::cartesian, x, y)

namespace slicebench {

namespace {

namespace bg = boost::geometry;
using BgPolygon = bg::model::polygon<BgPoint, false>;  // counter-clockwise, closed
using BgMulti = bg::model::multi_polygon<BgPolygon>;

// Boost wants the first point repeated at the end; our half-planes are counter-clockwise already.
void ToBoost(const Polygon& p, BgPolygon& out) {
    out.outer().clear();
    for (Vec2 v : p) out.outer().push_back({v.x, v.y});
    out.outer().push_back({p[0].x, p[0].y});
}

}  // namespace

double BoostSplitAll(const Polygon& outline, const std::vector<Line>& lines, PiecesPerLine* out) {
    BgPolygon subject, clip;
    ToBoost(outline, subject);
    bg::correct(subject);
    double total = 0;
    Polygon left, right;
    BgMulti solution;
    for (const Line& line : lines) {
        HalfPlanes(line, left, right);
        if (out) out->emplace_back();
        for (const Polygon* half : {&left, &right}) {
            ToBoost(*half, clip);
            solution.clear();
            bg::intersection(subject, clip, solution);
            for (const BgPolygon& piece : solution) {
                total += double(piece.outer().size());
                if (!out) continue;
                Polygon p;
                for (size_t i = 0; i + 1 < piece.outer().size(); ++i)
                    p.push_back({float(piece.outer()[i].x), float(piece.outer()[i].y)});
                out->back().push_back(std::move(p));
            }
        }
    }
    return total;
}

}  // namespace slicebench
