#pragma once

#include "solver2d/core/variables.h"

namespace solver2d {

// Adds to a problem the equations of those constraints of a part that its variables do not already satisfy by sharing,
// and the extents and ranges that must stay sound. The equations refer to `part` and `variables`.
//
// Each equation is signed, and takes its side from the geometry as it is now. So a tangent cannot flip: the other side
// is no solution.
void addEquations(const Sketch& part, const Frame& frame, const Variables& variables, Problem& problem);

}  // namespace solver2d
