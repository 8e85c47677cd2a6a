#pragma once

// What the solver works on: geometry, and constraints between it.

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "solver2d/core/spline_basis.h"
#include "solver2d/core/vector2.h"

namespace solver2d {

// Positions in the lists of a sketch.
using GeometryId = int;
using ConstraintId = int;

inline constexpr GeometryId kNoGeometry = -1;

// Lines are unbounded, circles and ellipses full. The first two points constrained to lie on a line are taken for the
// ends of a segment.
enum class GeometryKind { kPoint, kLine, kCircle, kEllipse, kSpline, kOther };

// The numbers of a geometry. A spline has none of its own.
struct Shape {
  Vec2 position;           // of a point, of some point on a line, or of a centre
  Vec2 direction{1, 0};    // of a line or a major axis, with length 1
  double radius = 0;       // of a circle, or the major radius
  double minorRadius = 0;  // may exceed the major radius

  friend bool operator==(const Shape&, const Shape&) = default;
};

struct Geometry {
  GeometryKind kind = GeometryKind::kOther;
  Shape shape;
  bool isFixed = false;  // a fixed spline fixes its control points
  std::shared_ptr<const SplineBasis> basis;
  std::vector<GeometryId> controlPoints;
  bool keepsRadii = false;  // though it may move and turn

  bool isConic() const { return kind == GeometryKind::kCircle || kind == GeometryKind::kEllipse; }
};

// The operands of a constraint between two geometries come in either order.
enum class ConstraintKind {
  kConcentric,      // circles and ellipses, or one and its centre point
  kParallel,        // lines, in either sense
  kPerpendicular,   // lines
  kCoincident,      // two points, a point on a curve, or colinear lines
  kTangent,         // curves, on their present sides
  kSymmetric,       // two points, lines, circles or ellipses, then the axis
  kEqualRadius,     // circles
  kEqualDistance,   // two pairs of points
  kEquidistant,     // two points, then one that is equally far from both
  kNormal,          // a line through a centre
  kEqualCurvature,  // a spline and a curve
  kUnknown,
};

// Whether two splines run the same way where they join.
enum class JoinSense { kUnknown, kSame, kOpposite };

struct Constraint {
  ConstraintKind kind = ConstraintKind::kUnknown;
  std::array<GeometryId, 4> operands{kNoGeometry, kNoGeometry, kNoGeometry, kNoGeometry};

  // Where the constraint acts on each of its first two operands. A point on an ellipse or a spline slides along it
  // unless it has one; tangency and curvature need one on a spline.
  std::array<std::optional<double>, 2> parameters;
  JoinSense sense = JoinSense::kUnknown;

  // The operands before the first missing one.
  std::span<const GeometryId> presentOperands() const;
};

struct Sketch {
  std::vector<Geometry> geometries;
  std::vector<Constraint> constraints;

  // Whether a constraint has the operands that its kind needs. One that has not counts as satisfied.
  bool canJudge(const Constraint& constraint) const;
};

// Something that a geometry should do if the constraints and the wishes before this one allow it.
struct Wish {
  enum class Aspect {
    kPlace,  // position and direction, but no radius
    kRadius,
    kMinorRadius,
  };

  GeometryId geometry = kNoGeometry;
  Aspect aspect = Aspect::kPlace;
  Shape goal;
};

struct Request {
  // The strongest first. They may repeat and contradict each other.
  std::vector<Wish> wishes;

  // Geometry that should move sooner than any other.
  std::vector<GeometryId> volunteers;

  // For each geometry, the shape from which the least motion is measured. If empty, the present shapes.
  std::span<const Shape> homes;
};

}  // namespace solver2d
