// Peer split with Clipper: intersection of the outline with each half-plane of the line.
#include <polyclipping/clipper.hpp>

#include <cmath>

#include "SliceShapes.hpp"

namespace slicebench {

namespace {

constexpr double kScale = 1e6;  // Clipper works on integers

ClipperLib::Path ToPath(const Polygon& p) {
    ClipperLib::Path path;
    for (Vec2 v : p)
        path.push_back(
            {ClipperLib::cInt(std::llround(v.x * kScale)), ClipperLib::cInt(std::llround(v.y * kScale))});
    return path;
}

}  // namespace

double ClipperSplitAll(const Polygon& outline, const std::vector<Line>& lines, PiecesPerLine* out) {
    const ClipperLib::Path subject = ToPath(outline);
    double total = 0;
    Polygon left, right;
    ClipperLib::Paths solution;
    for (const Line& line : lines) {
        HalfPlanes(line, left, right);
        if (out) out->emplace_back();
        for (const Polygon* half : {&left, &right}) {
            ClipperLib::Clipper clipper;
            clipper.AddPath(subject, ClipperLib::ptSubject, true);
            clipper.AddPath(ToPath(*half), ClipperLib::ptClip, true);
            solution.clear();
            clipper.Execute(ClipperLib::ctIntersection, solution, ClipperLib::pftNonZero,
                            ClipperLib::pftNonZero);
            for (const ClipperLib::Path& piece : solution) {
                total += std::fabs(ClipperLib::Area(piece)) / (kScale * kScale);
                if (!out) continue;
                Polygon p;
                for (const ClipperLib::IntPoint& q : piece)
                    p.push_back({float(double(q.X) / kScale), float(double(q.Y) / kScale)});
                out->back().push_back(std::move(p));
            }
        }
    }
    return total;
}

}  // namespace slicebench
