#pragma once
// Clean-up of cut pieces before they become objects with meshes and Box2D fixtures.
#include <vector>

#include "engine/geometry/Polygon.hpp"

namespace engine::slicing {

// Points of a piece closer than this are one point: far below a pixel, so the outline keeps
// its area; physics welds again at Box2D's own tolerance when it decomposes the piece.
constexpr float kPieceWeld = 1e-4f;
// Smaller pieces give Box2D nothing to hold: no fixture would survive its checks.
constexpr float kMinPieceArea = 4 * geometry::kMinFixtureArea;
// A piece thinner than this (twice its area over its perimeter) is a sliver.
constexpr float kMinPieceThickness = geometry::kLinearSlop;

// The piece with repeated and collinear points removed, or empty when it is degenerate or a sliver.
geometry::Polygon CleanPiece(const geometry::Polygon& piece);
// The same into `out`, reusing its storage; false when the piece is dropped.
bool CleanPiece(const geometry::Polygon& piece, geometry::Polygon& out);
// Clean pieces in their order, the dropped ones left out.
std::vector<geometry::Polygon> CleanPieces(const std::vector<geometry::Polygon>& pieces);

}  // namespace engine::slicing
