#pragma once
// Shattering one outline around a point, as bombs do.
#include <random>
#include <vector>

#include "engine/geometry/Polygon.hpp"

namespace engine::slicing {

constexpr int kExplosionCuts = 3;

// Splits `outline` by `cuts` lines, each through a random point of the outline at a random
// angle, every line cutting all pieces it crosses. Empty when the outline does not contain
// `point` or nothing was cut. The same generator state gives the same pieces.
std::vector<geometry::Polygon> ExplodeSplit(const geometry::Polygon& outline, Vec2 point,
                                            std::mt19937& random, int cuts = kExplosionCuts);

}  // namespace engine::slicing
