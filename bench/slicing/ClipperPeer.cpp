// Peer split with Clipper: intersection of the outline with each half-plane of the line, through
// one Clipper object and one clip path reused for every line.
#include <polyclipping/clipper.hpp>

#include <cmath>

#include "SliceShapes.hpp"

namespace slicebench {

namespace {

constexpr double kScale = 1e6;  // Clipper works on integers; the half-planes stay in its fast range

void ToPath(const Polygon& p, ClipperLib::Path& path) {
    path.clear();
    for (Vec2 v : p)
        path.push_back(
            {ClipperLib::cInt(std::llround(v.x * kScale)), ClipperLib::cInt(std::llround(v.y * kScale))});
}

}  // namespace

double ClipperSplitAll(const Polygon& outline, const std::vector<Line>& lines, PiecesPerLine* out) {
    ClipperLib::Path subject, clip;
    ToPath(outline, subject);
    ClipperLib::Clipper clipper;
    double total = 0;
    Polygon left, right;
    ClipperLib::Paths solution;
    for (const Line& line : lines) {
        HalfPlanes(line, left, right);
        if (out) out->emplace_back();
        for (const Polygon* half : {&left, &right}) {
            ToPath(*half, clip);
            clipper.Clear();
            clipper.AddPath(subject, ClipperLib::ptSubject, true);
            clipper.AddPath(clip, ClipperLib::ptClip, true);
            solution.clear();
            clipper.Execute(ClipperLib::ctIntersection, solution, ClipperLib::pftNonZero,
                            ClipperLib::pftNonZero);
            for (const ClipperLib::Path& piece : solution) {
                total += double(piece.size());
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
