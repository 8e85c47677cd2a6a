#pragma once

#include <vector>

#include "solver2d/core/sketch.h"

namespace solver2d {

// A copy of some geometry and constraints of a sketch, as a sketch of its own in the form that `solvePart` takes.
struct Excerpt {
  // Copies the shapes and parameters again. False if none has changed.
  bool refresh(const Sketch& whole);

  Sketch sketch;
  std::vector<GeometryId> geometryIds;  // in the whole
  std::vector<ConstraintId> constraintIds;
};

class ExcerptBuilder {
 public:
  explicit ExcerptBuilder(const Sketch& whole) : m_whole(whole) {}

  // Answers the id in the excerpt. A spline brings its control points.
  GeometryId addGeometry(GeometryId id);

  // The constraint must be one that can be judged. It brings its operands.
  void addConstraint(const Constraint& constraint, ConstraintId id);

  // Hands the excerpt over and starts the next.
  Excerpt finish();

 private:
  const Sketch& m_whole;
  Excerpt m_excerpt;
  // By id in the whole, as far as an id has been added yet; kNoGeometry for one that is not in the excerpt.
  std::vector<GeometryId> m_localIds;
};

}  // namespace solver2d
