// Peer split with Boost.Geometry with its rescaling turned off.
#define BOOST_GEOMETRY_NO_ROBUSTNESS
#include "BoostPeer.inl"

namespace slicebench {

double BoostNoRescaleSplitAll(const Polygon& outline, const std::vector<Line>& lines, PiecesPerLine* out) {
    return BoostSplit(outline, lines, out);
}

}  // namespace slicebench
