#pragma once

// Points, tangents and curvatures of the curves, as functions of the unknowns.

#include <functional>
#include <vector>

#include "solver2d/core/variables.h"

namespace solver2d {

// A circle or an ellipse.
class Conic {
 public:
  Conic(const GeometryVariables& variables, GeometryKind kind)
      : m_variables(&variables), m_isCircle(kind == GeometryKind::kCircle) {}

  bool isCircle() const { return m_isCircle; }

  RealVec pointAt(Tape& tape, const Real& parameter) const;

  // The point, and the curvature there, at which the outward normal is the given one.
  RealVec pointFacing(Tape& tape, const RealVec& normal) const;
  Real curvatureFacing(Tape& tape, const RealVec& normal) const;

  // These answer for the start.
  Vec2 center() const { return m_variables->position.start(); }
  double radius() const { return m_variables->radius.start; }
  Vec2 pointAt(double parameter) const;
  Vec2 pointFacing(Vec2 normal) const;
  double parameterNear(Vec2 point) const;
  Vec2 normalNear(Vec2 point) const;

 private:
  const GeometryVariables* m_variables;
  bool m_isCircle;
};

class Spline {
 public:
  Spline(const Geometry& geometry, const Variables& variables) : m_geometry(&geometry), m_variables(&variables) {}

  const SplineBasis& basis() const { return *m_geometry->basis; }

  // Beyond its ends the curve goes straight on.
  RealVec pointAt(Tape& tape, const Real& parameter) const;

  // The first derivative, scaled to the length of a leg of the control polygon.
  RealVec legAt(Tape& tape, double parameter) const;

  // Positive where the curve turns left.
  Real curvatureAt(Tape& tape, double parameter) const;

  // The control point through which the curve passes at a parameter, if any.
  GeometryId controlPointAt(double parameter) const;

  // These answer for the start.
  Vec2 pointAt(double parameter) const;
  Vec2 legAt(double parameter) const;
  double parameterNear(Vec2 point) const;

 private:
  using Share = SplineBasis::Share;

  RealVec blend(Tape& tape, const std::vector<Share>& shares, double Share::*part) const;

  const Geometry* m_geometry;
  const Variables* m_variables;
};

// Where in an interval a distance is least. Precise to rounding if the distance is 0 there.
double argumentOfLeast(const std::function<double(double)>& distance, double from, double to, int sampleCount);

}  // namespace solver2d
