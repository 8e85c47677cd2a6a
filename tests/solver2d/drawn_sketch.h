/*
 * Draws sketches for tests by appending geometries and constraints to the lists of the base class,
 * and makes the wishes that go into a solve. An id is the index of the entry just appended, so ids
 * follow the order of the calls and hold as long as nothing is removed. Composite shapes append
 * their carrier, then their points, then the constraints that tie them together. The axes are made
 * when first asked for, so making a line horizontal or vertical can append a geometry too.
 */
#pragma once

#include <algorithm>
#include <map>
#include <vector>

#include "solver2d/core/sketch.h"

namespace solver2d {

// A sketch that is drawn as the module would: a segment or an arc is a carrier and points on it.
class DrawnSketch : public Sketch {
 public:
  // The line has no ends of its own; start and end are separate points joined to it. Nothing holds
  // the length, so a solve may change it.
  struct Segment {
    GeometryId line, start, end;
  };

  struct Arc {
    GeometryId circle, start, end, center;
  };

  // What a spline's basis was created from, kept by the spline's id. Looking an id up there also
  // tells whether it is a spline.
  struct SplineNumbers {
    int degree;
    std::vector<double> knots;
    std::vector<double> weights;
  };

  GeometryId point(Vec2 at) { return add(GeometryKind::kPoint, {at}); }
  // The direction may have any length, as it is scaled here, but a zero vector has none to give.
  // So the two ends of a segment must differ.
  GeometryId line(Vec2 through, Vec2 along) { return add(GeometryKind::kLine, {through, unit(along)}); }
  GeometryId circle(Vec2 center, double radius) { return add(GeometryKind::kCircle, {center, {1, 0}, radius}); }

  GeometryId ellipse(Vec2 center, Vec2 axis, double major, double minor) {
    return add(GeometryKind::kEllipse, {center, unit(axis), major, minor});
  }

  // A cubic over the parameters 0 to 1 that passes through its first and last points.
  GeometryId spline(const std::vector<Vec2>& controlPoints, std::vector<double> weights = {}) {
    const int count = static_cast<int>(controlPoints.size());
    // Missing weights become 1, and weights beyond the number of control points are dropped.
    weights.resize(count, 1);
    std::vector<double> knots;
    // Four equal knots at each end make the curve start and end on its outer control points. Five
    // control points give 0, 0, 0, 0, 0.5, 1, 1, 1, 1. At least four are needed, as three would
    // divide by zero.
    for (int i = 0; i < count + 4; ++i) knots.push_back(std::clamp(i - 3, 0, count - 3) / double(count - 3));
    Geometry spline{.kind = GeometryKind::kSpline, .basis = SplineBasis::create(3, knots, weights)};
    // The control points are geometries of their own and come before the spline: in an empty
    // sketch four of them take ids 0 to 3 and the spline gets 4.
    for (const Vec2 position : controlPoints) spline.controlPoints.push_back(point(position));
    geometries.push_back(spline);
    splines[lastId()] = {3, knots, weights};
    return lastId();
  }

  Segment segment(Vec2 from, Vec2 to) {
    // Braces evaluate from left to right, so the line gets the lowest id, then the start, then the
    // end. Tests that compare ids in order count on it.
    const Segment segment{line(from, to - from), point(from), point(to)};
    join(segment.line, segment.start);
    join(segment.line, segment.end);
    return segment;
  }

  Arc arc(Vec2 center, Vec2 from, Vec2 to) {
    // The radius comes from the first point alone. The second is placed as given, so at another
    // distance from the centre its join starts out violated.
    const Arc arc{circle(center, length(from - center)), point(from), point(to), point(center)};
    join(arc.circle, arc.start);
    join(arc.circle, arc.end);
    constrain(ConstraintKind::kConcentric, {arc.circle, arc.center});
    return arc;
  }

  // Horizontal and vertical sides, anticlockwise from the bottom.
  std::array<Segment, 4> rectangle(Vec2 low, Vec2 high) {
    const std::array<Vec2, 4> corners{low, {high.x, low.y}, high, {low.x, high.y}};
    std::array<Segment, 4> sides{};
    for (int i = 0; i < 4; ++i) sides[i] = segment(corners[i], corners[(i + 1) % 4]);
    for (int i = 0; i < 4; ++i) {
      // Each corner is two points, the end of one side and the start of the next, and this join
      // keeps them together.
      join(sides[i].end, sides[(i + 1) % 4].start);
      i % 2 == 0 ? horizontal(sides[i].line) : vertical(sides[i].line);
    }
    return sides;
  }

  // Steps of length 10, each joined and perpendicular to the one before.
  std::vector<Segment> staircase(int count) {
    std::vector<Segment> steps;
    // The next step starts where the last one ends, read after it has been appended. Three steps
    // go right, up and right, and finish 20 across and 10 up from the start.
    for (Vec2 from; std::ssize(steps) < count; from = at(steps.back().end)) {
      const Segment next = segment(from, from + (steps.size() % 2 == 0 ? Vec2{10, 0} : Vec2{0, 10}));
      if (!steps.empty()) {
        join(steps.back().end, next.start);
        constrain(ConstraintKind::kPerpendicular, {steps.back().line, next.line});
      }
      steps.push_back(next);
    }
    return steps;
  }

  // Returns the index of the new constraint, through which a test can still alter it. Operands
  // fill the slots from the front; the number given is not checked, so it must fit.
  ConstraintId constrain(ConstraintKind kind, const std::vector<GeometryId>& operands,
                         std::array<std::optional<double>, 2> parameters = {}) {
    Constraint constraint{.kind = kind, .parameters = parameters};
    std::ranges::copy(operands, constraint.operands.begin());
    constraints.push_back(constraint);
    return static_cast<ConstraintId>(constraints.size()) - 1;
  }

  ConstraintId join(GeometryId a, GeometryId b) { return constrain(ConstraintKind::kCoincident, {a, b}); }
  ConstraintId horizontal(GeometryId line) { return constrain(ConstraintKind::kParallel, {line, xAxis()}); }
  ConstraintId vertical(GeometryId line) { return constrain(ConstraintKind::kParallel, {line, yAxis()}); }
  GeometryId xAxis() { return datum(m_xAxis, {1, 0}); }
  GeometryId yAxis() { return datum(m_yAxis, {0, 1}); }

  GeometryId fix(GeometryId id) {
    geometries[id].isFixed = true;
    return id;
  }

  const Shape& shape(GeometryId id) const { return geometries[id].shape; }
  Vec2 at(GeometryId id) const { return shape(id).position; }

  // Copies, so that the result can be compared with the sketch after a solve.
  std::vector<Shape> shapes() const {
    std::vector<Shape> all;
    for (const Geometry& geometry : geometries) all.push_back(geometry.shape);
    return all;
  }

  Wish moveTo(GeometryId id, Vec2 goal) const { return {id, Wish::Aspect::kPlace, {goal, shape(id).direction}}; }
  // The goal is the place at the time of the call, so the wish has to be made before anything
  // moves the geometry.
  Wish stay(GeometryId id) const { return moveTo(id, at(id)); }
  static Wish resize(GeometryId id, double radius) { return {id, Wish::Aspect::kRadius, {.radius = radius}}; }

  std::map<GeometryId, SplineNumbers> splines;

 private:
  GeometryId lastId() const { return static_cast<GeometryId>(geometries.size()) - 1; }

  GeometryId add(GeometryKind kind, const Shape& shape) {
    geometries.push_back({.kind = kind, .shape = shape});
    return lastId();
  }

  // The id passed in is the member that remembers the axis: the first call draws and fixes the
  // line, later ones return the same one.
  GeometryId datum(GeometryId& id, Vec2 direction) {
    if (id == kNoGeometry) id = fix(line({}, direction));
    return id;
  }

  GeometryId m_xAxis = kNoGeometry;
  GeometryId m_yAxis = kNoGeometry;
};

}  // namespace solver2d
