/*
 * The queries common to curves are built here on what each kind supplies: its interval, its
 * nearest parameter, and a signed length with its inverse.
 */
#include "geometry/curve3d.h"

std::optional<KvGePoint3d> KvGeCurve3d::getNormalPoint(const KvGePoint3d& point, const KvGeTol& tol) const {
  const KvGeInterval interval = getInterval();
  const double param = closestParamTo(point);
  const KvGePoint3d foot = evalPoint(param);
  const bool isAtAnEnd = param <= interval.lowerBound() || param >= interval.upperBound();
  // At the end of an open curve the nearest point is a foot only if the way to `point` is
  // perpendicular to the tangent. Without a tangent, the point must coincide with the end.
  if (isAtAnEnd && !isClosed(tol)) {
    const KvGeVector3d tangent = evalDerivative(param);
    const bool isAbreast = tangent.isZeroLength(tol)
                               ? foot.isEqualTo(point, tol)
                               : std::abs((point - foot).dotProduct(tangent.normal(tol))) <= tol.equalPoint();
    if (!isAbreast) return std::nullopt;
  }
  return foot;
}

double KvGeCurve3d::length() const {
  const KvGeInterval interval = getInterval();
  return interval.isBounded() ? length(interval.lowerBound(), interval.upperBound()) : KvGeInterval::kUnbounded;
}

double KvGeCurve3d::paramAtLength(double fromParam, double length) const {
  if (length == 0) return fromParam;
  // A curve that has shrunk to a point leads nowhere.
  const double param = paramAt(lengthAt(fromParam) + length);
  return std::isfinite(param) ? param : fromParam;
}
