#pragma once

// Solves one connected part. In a part every constraint can be judged and has its first two operands in the
// order of their kinds. A spline is as fixed as its control points are.

#include "solver2d/core/minimizer.h"
#include "solver2d/core/sketch.h"

namespace solver2d {

// Whether all constraints hold as the geometry is.
bool isSatisfied(const Sketch& part);

// The largest error of a constraint as the geometry is: a length, or an angle between lines.
double largestViolation(const Sketch& part);

// Moves the geometry to the solution. False if none is found; nothing has moved then.
[[nodiscard]] bool solvePart(Sketch& part, const Request& request, Workspace& workspace);

}  // namespace solver2d
