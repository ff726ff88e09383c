// Peer split with Boost.Geometry as it ships: rescaling on.
#include "BoostPeer.inl"

namespace slicebench {

double BoostSplitAll(const Polygon& outline, const std::vector<Line>& lines, PiecesPerLine* out) {
    return BoostSplit(outline, lines, out);
}

}  // namespace slicebench
