#pragma once

// A connected part of a sketch, put into numbers.

#include <limits>
#include <vector>

#include "solver2d/core/tape.h"

namespace solver2d {

// A quantity that should not shrink to nothing: a radius, the length of a segment along its line, or the chord of an
// arc that has a middle.
struct Extent {
  // Which values still describe sound geometry.
  enum class Bound { kSubstantial, kPositive, kNotZero, kNone };

  Equation measure;
  double start = 0;
  Bound bound = Bound::kPositive;

  // The angle along which it is measured, if that can swing round while the extent is small. A long step would miss
  // the swing and land on the mirror image.
  Variable swing;
};

// A curve parameter that must stay on its curve.
struct Range {
  Variable parameter;
  double low = 0;
  double high = 0;
};

// One wish: one or two equations, to be met in the sense of least squares.
struct Goal {
  Equation first;
  Equation second;
};

// Any number of equations, to be met in the sense of least squares with the freedom that the goals leave.
using Preference = std::vector<Equation>;

// Every unknown and every equation is a length, so that gradients have no unit and the size of a sketch does not
// matter. The unknown of an angle is the way that it moves the tip of a lever.
struct Problem {
  static constexpr double kLongestTurn = 0.5;

  Variable addLength(double start) { return add(start, 1, std::numeric_limits<double>::infinity()); }
  PointVariable addPoint(Vec2 start) { return {addLength(start.x), addLength(start.y)}; }
  Variable addAngle(double start, double lever) { return add(start, lever, kLongestTurn); }

  Variable add(double start, double lever, double longestStep) {
    strides.push_back(longestStep * lever);
    return {.start = start, .unknown = static_cast<int>(strides.size()) - 1, .factor = 1 / lever};
  }

  // For each unknown, the longest step over which the equations are still nearly linear.
  std::vector<double> strides;
  std::vector<Equation> constraints;
  std::vector<Extent> extents;
  std::vector<Range> ranges;
};

}  // namespace solver2d
