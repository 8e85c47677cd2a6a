#pragma once

#include <vector>

#include "solver2d/core/sketch.h"

namespace solver2d {

struct Outcome {
  // The free geometry of the parts in which something moved.
  std::vector<GeometryId> touched;

  // The violated constraints of the parts that have no solution. Nothing in those parts has moved.
  std::vector<ConstraintId> unsatisfied;

  bool isSolved = true;
};

// Solves a sketch, once or again and again. It splits the sketch into connected parts, which fixed geometry does not
// join, and spends time only on those that have changed or have a wish that is not met.
//
// Constraints and fixed marks are hard. Then each wish is met as nearly as the earlier ones allow, and then the
// geometry moves least. No segment collapses and no radius reaches 0.
class Solver {
 public:
  explicit Solver(const Sketch& sketch);
  Solver(Solver&&) noexcept;
  Solver& operator=(Solver&&) noexcept;
  ~Solver();

  // The sketch may differ from the one at construction in its shapes and in the values of its parameters only.
  Outcome solve(Sketch& sketch, const Request& request);
  // For the sketch as it was at construction, unchanged since: the parts need not compare their copies with it.
  Outcome solveAsMade(Sketch& sketch, const Request& request);

 private:
  struct Part;

  // Where a free geometry is.
  struct Address {
    int part = -1;
    GeometryId geometry = kNoGeometry;
  };

  void distribute(const Sketch& sketch, const Request& request);
  Outcome solveParts(Sketch& sketch, const Request& request, bool isAsMade);

  std::vector<Part> m_parts;
  std::vector<Address> m_addresses;
};

// Whether the part that a further constraint would belong to still had a solution.
bool admits(const Sketch& sketch, const Constraint& candidate);

// How far off a constraint is as the geometry stands: a length, or an angle between lines.
double violationOf(const Sketch& sketch, const Constraint& constraint);

}  // namespace solver2d
