#pragma once

#include <span>

#include "solver2d/core/sketch.h"

namespace solver2d {

// Where a part lies and how large it is. Its equations are written relative to the origin and judged against the size,
// so that neither the unit of a drawing nor its distance from the world's origin matters.
struct Frame {
  // Covers the points, centres and radii, now and as wished. Lines count only if there is nothing else: the point of
  // one may be anywhere on it.
  static Frame around(const Sketch& part, std::span<const Wish> wishes);

  // How far off a satisfied constraint may be.
  double tolerance() const { return 2e-10 * size + rounding; }

  // How near two points of the part as drawn must be to count as one. A far wish widens `tolerance`, by which points
  // that are apart would count as one, though the wish may take them farther apart.
  double drawnTolerance() const { return 2e-10 * drawnSize + rounding; }

  // A point of a line, relative to the origin: its own, unless that is far from the part.
  Vec2 pointOf(const Shape& line) const;

  Vec2 origin;
  double size = 1;
  double drawnSize = 1;  // as `size`, leaving the wishes out
  double rounding = 0;   // what the coordinates of the sketch cannot resolve
};

}  // namespace solver2d
