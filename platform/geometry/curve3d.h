#pragma once

#include <memory>
#include <optional>

#include "geometry/entity3d.h"
#include "geometry/extents.h"
#include "geometry/interval.h"
#include "geometry/point3d.h"

// A parametric curve in space.
//
// The curve proper is the part over `getInterval()`, but points, derivatives and lengths exist for every parameter:
// beyond its ends a curve runs on along its carrier. That is the whole line, circle or ellipse; a spline or a composite
// curve goes round again when it is closed, and straight on when it is open.
class KvGeCurve3d : public KvGeEntity3d {
 public:
  static constexpr KvGe::EntityId kType = KvGe::kCurve3d;

  virtual std::unique_ptr<KvGeCurve3d> copy() const = 0;
  // False when a number is not finite or a radius is negative. Ask it of a curve whose numbers come from a file.
  virtual bool isValid() const = 0;

  virtual KvGeInterval getInterval() const = 0;
  virtual KvGePoint3d evalPoint(double param) const = 0;
  // The first derivative. At a corner it is that of the part that follows.
  virtual KvGeVector3d evalDerivative(double param) const = 0;
  // Makes the curve run through the same points the other way. Its interval may change.
  virtual void reverseParam() = 0;

  bool hasStartPoint() const { return getInterval().isBoundedBelow(); }
  bool hasEndPoint() const { return getInterval().isBoundedAbove(); }
  // For an end that a line or a ray does not have, these are its points at the parameters 0 and 1.
  KvGePoint3d startPoint() const { return evalPoint(hasStartPoint() ? getInterval().lowerBound() : 0); }
  KvGePoint3d endPoint() const { return evalPoint(hasEndPoint() ? getInterval().upperBound() : 1); }
  virtual bool isClosed(const KvGeTol& tol = KvGeContext::gTol) const = 0;
  virtual bool isPeriodic() const { return false; }

  // The parameter of `point`, or of its projection when it is off the curve. Lines and arcs answer for their whole
  // carrier, arcs in [0, 2π), so the result may lie outside the interval.
  virtual double paramOf(const KvGePoint3d& point) const { return closestParamTo(point); }
  // The parameter within the interval of the curve's nearest point.
  virtual double closestParamTo(const KvGePoint3d& point) const = 0;
  KvGePoint3d closestPointTo(const KvGePoint3d& point) const { return evalPoint(closestParamTo(point)); }
  double distanceTo(const KvGePoint3d& point) const { return closestPointTo(point).distanceTo(point); }
  bool isOn(const KvGePoint3d& point, const KvGeTol& tol = KvGeContext::gTol) const {
    return distanceTo(point) <= tol.equalPoint();
  }
  // The foot of the shortest perpendicular from `point`; nothing when the point lies beyond an end.
  std::optional<KvGePoint3d> getNormalPoint(const KvGePoint3d& point, const KvGeTol& tol = KvGeContext::gTol) const;

  // Infinite for a line or a ray.
  double length() const;
  // Never negative.
  double length(double fromParam, double toParam) const { return std::abs(lengthAt(toParam) - lengthAt(fromParam)); }
  // The parameter reached after `length` along the curve, backwards when it is negative. It runs past the ends.
  double paramAtLength(double fromParam, double length) const;

  // The smallest box around the curve; for a line or a ray, around its point at the parameter 0.
  virtual KvGeExtents3d extents() const = 0;

 protected:
  // The signed length up to `param` from a place of the curve's own choice, and its inverse.
  virtual double lengthAt(double param) const = 0;
  virtual double paramAt(double length) const = 0;
};
