#pragma once

// What a solve wants besides the constraints. The equations refer to the variables.

#include <vector>

#include "solver2d/core/variables.h"

namespace solver2d {

// The goals of wishes, in their order.
std::vector<Goal> goalsOf(const Sketch& part, const Frame& frame, const Variables& variables, const Request& request,
                          int unknownCount);

// What decides the freedom that the wishes leave, in this order: the least motion of points, centres and radii; that
// of the volunteers; the directions of lines that no points direct; the offsets of lines that no point places.
std::vector<Preference> preferencesOf(const Sketch& part, const Frame& frame, const Variables& variables,
                                      const Request& request, int unknownCount);

}  // namespace solver2d
