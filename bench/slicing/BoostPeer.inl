// Shared body of the Boost.Geometry peers. Each includer has its own point type in an unnamed
// namespace, so the two rescaling settings never share a template instance.
// Boost's rescale policy trips GCC's uninitialised-use analysis once inlined; not our code.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/register/point.hpp>

#include "SliceShapes.hpp"

namespace {

struct BgPoint {
    double x, y;
};

}  // namespace

BOOST_GEOMETRY_REGISTER_POINT_2D(BgPoint, double, boost::geometry::cs::cartesian, x, y)

namespace {

namespace bg = boost::geometry;
using BgPolygon = bg::model::polygon<BgPoint, false>;  // counter-clockwise, closed
using BgMulti = bg::model::multi_polygon<BgPolygon>;

BgPolygon ToBoost(const slicebench::Polygon& p) {
    BgPolygon out;
    for (engine::Vec2 v : p) out.outer().push_back({v.x, v.y});
    out.outer().push_back({p[0].x, p[0].y});
    bg::correct(out);
    return out;
}

double BoostSplit(const slicebench::Polygon& outline, const std::vector<slicebench::Line>& lines,
                  slicebench::PiecesPerLine* out) {
    const BgPolygon subject = ToBoost(outline);
    double total = 0;
    slicebench::Polygon left, right;
    BgMulti solution;
    for (const slicebench::Line& line : lines) {
        slicebench::HalfPlanes(line, left, right);
        if (out) out->emplace_back();
        for (const slicebench::Polygon* half : {&left, &right}) {
            solution.clear();
            bg::intersection(subject, ToBoost(*half), solution);
            for (const BgPolygon& piece : solution) {
                total += bg::area(piece);
                if (!out) continue;
                slicebench::Polygon p;
                for (size_t i = 0; i + 1 < piece.outer().size(); ++i)
                    p.push_back({float(piece.outer()[i].x), float(piece.outer()[i].y)});
                out->back().push_back(std::move(p));
            }
        }
    }
    return total;
}

}  // namespace
