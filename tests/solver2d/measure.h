#pragma once

// Measures constraints with geometry that shares nothing with the solver's equations.

#include <ostream>

#include <gmock/gmock.h>

#include "solver2d/drawn_sketch.h"

namespace solver2d {

// How far off a constraint is, as a share of the given size of the sketch.
double errorOf(const DrawnSketch& sketch, const Constraint& constraint, double size);

testing::AssertionResult allConstraintsHold(const DrawnSketch& sketch, double size = 10);

inline void PrintTo(Vec2 v, std::ostream* out) { *out << '(' << v.x << ", " << v.y << ')'; }

MATCHER_P2(IsAt, x, y, "") { return std::hypot(arg.x - x, arg.y - y) <= 1e-8; }

}  // namespace solver2d
