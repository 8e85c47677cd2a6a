/*
 * Crosses, measures and transforms straight curves. `intersectWith` first crosses the unbounded
 * carriers, then asks `spans` of both curves whether the point lies within their ends.
 */
#include "geometry/line3d.h"

#include "geometry/matrix3d.h"

std::optional<KvGePoint3d> KvGeLinearEnt3d::carrierCrossing(const KvGeLinearEnt3d& other, const KvGeTol& tol) const {
  if (m_vector.isZeroLength(tol) || other.m_vector.isZeroLength(tol)) return std::nullopt;
  const KvGeVector3d normal = direction().crossProduct(other.direction());
  // For unit directions this length is the sine of the angle between them.
  if (normal.isZeroLength(tol)) return std::nullopt;

  // Far from the origin, or at a sharp angle, rounding alone parts coplanar lines by more than the tolerance.
  constexpr double kRounding = 1e-14;
  const double noise = kRounding * (m_origin.asVector().length() + other.m_origin.asVector().length());
  const KvGeVector3d offset = other.m_origin - m_origin;
  // The product is the gap between the lines times the length of `normal`, so the tolerance is
  // scaled alike.
  if (std::abs(offset.dotProduct(normal)) > tol.equalPoint() * normal.length() + noise) return std::nullopt;

  // For the X axis and a line along Y through (3, -1, 0), the cross product is (0, 0, 3) and the
  // crossing lies 3 along.
  return m_origin + direction() * (offset.crossProduct(other.direction()).dotProduct(normal) / normal.lengthSqrd());
}

bool KvGeLinearEnt3d::intersectWith(const KvGeLinearEnt3d& other, KvGePoint3d& crossing, const KvGeTol& tol) const {
  const std::optional<KvGePoint3d> found = carrierCrossing(other, tol);
  if (!found) return false;
  crossing = *found;
  return spans(crossing, tol) && other.spans(crossing, tol);
}

bool KvGeLinearEnt3d::spans(const KvGePoint3d& point, const KvGeTol& tol) const {
  const double param = paramOf(point);
  // Compares a length rather than parameters, since a parameter step is as long as the vector.
  return length(param, getInterval().clamp(param)) <= tol.equalPoint();
}

void KvGeLinearEnt3d::transformBy(const KvGeMatrix3d& matrix) {
  m_origin.transformBy(matrix);
  m_vector.transformBy(matrix);
}

double KvGeLinearEnt3d::paramOf(const KvGePoint3d& point) const {
  const double squared = m_vector.lengthSqrd();
  return squared > 0 ? (point - m_origin).dotProduct(m_vector) / squared : 0;
}

std::unique_ptr<KvGeCurve3d> KvGeLine3d::copy() const { return std::make_unique<KvGeLine3d>(*this); }

std::unique_ptr<KvGeCurve3d> KvGeRay3d::copy() const { return std::make_unique<KvGeRay3d>(*this); }

std::unique_ptr<KvGeCurve3d> KvGeLineSeg3d::copy() const { return std::make_unique<KvGeLineSeg3d>(*this); }

// Rebuilds from both ends, as the inherited version would leave `m_end` behind.
void KvGeLineSeg3d::transformBy(const KvGeMatrix3d& matrix) { set(matrix * pointOnLine(), matrix * m_end); }
