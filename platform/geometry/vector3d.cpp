/*
 * Holds the vector operations that need a matrix, a plane or more care with extreme values. Angles
 * come from both cross and dot product, so neither vector has to be a unit vector.
 */
#include "geometry/vector3d.h"

#include <algorithm>

#include "geometry/angle.h"
#include "geometry/matrix3d.h"
#include "geometry/plane.h"

double KvGeVector3d::scaledLength() const {
  const double largest = std::max({std::abs(x), std::abs(y), std::abs(z)});
  // Infinity divided by itself would give NaN. For (3e200, 4e200, 0) the scaled vector is (0.75,
  // 1, 0), its length 1.25 and the result 5e200.
  if (std::isinf(largest)) return largest;
  return largest * (*this / largest).length();
}

KvGeVector3d KvGeVector3d::perpVector() const {
  const double offAxis = std::hypot(x, y);
  // The limit is relative to z, so the vector's length does not matter. Writing 0 - y avoids a
  // negative zero.
  if (offAxis > KvGeTol::kDefault * std::abs(z)) return {(0 - y) / offAxis, x / offAxis, 0};
  return {z < 0 ? -1.0 : 1.0, 0, 0};
}

KvGeVector3d KvGeVector3d::orthoProject(const KvGeVector3d& planeNormal) const {
  const double squared = planeNormal.lengthSqrd();
  return squared > 0 ? *this - planeNormal * (dotProduct(planeNormal) / squared) : *this;
}

double KvGeVector3d::angleTo(const KvGeVector3d& v) const {
  const double sine = crossProduct(v).length();
  const double cosine = dotProduct(v);
  return sine == 0 && cosine == 0 ? 0 : std::atan2(sine, cosine);
}

double KvGeVector3d::angleTo(const KvGeVector3d& v, const KvGeVector3d& reference) const {
  const double angle = angleTo(v);
  // From +X to -Y about +Z the cross product points down, so π/2 becomes 3π/2.
  return crossProduct(v).dotProduct(reference) < 0 ? KvGe::normalizedAngle(-angle) : angle;
}

double KvGeVector3d::angleOnPlane(const KvGePlanarEnt& plane) const {
  const KvGeVector3d local = KvGeMatrix3d::worldToPlane(plane) * *this;
  return local.x == 0 && local.y == 0 ? 0 : KvGe::normalizedAngle(std::atan2(local.y, local.x));
}

KvGeVector3d& KvGeVector3d::rotateBy(double angle, const KvGeVector3d& axis) {
  return transformBy(KvGeMatrix3d::rotation(angle, axis));
}

KvGeVector3d& KvGeVector3d::transformBy(const KvGeMatrix3d& matrix) { return *this = matrix * *this; }

bool KvGeVector3d::isParallelTo(const KvGeVector3d& v, const KvGeTol& tol) const {
  // The cross product of two unit vectors is as long as the sine of their angle, so the vector
  // tolerance limits that sine.
  return !isZeroLength(tol) && !v.isZeroLength(tol) && normal(tol).crossProduct(v.normal(tol)).isZeroLength(tol);
}

bool KvGeVector3d::isCodirectionalTo(const KvGeVector3d& v, const KvGeTol& tol) const {
  return dotProduct(v) > 0 && isParallelTo(v, tol);
}

bool KvGeVector3d::isPerpendicularTo(const KvGeVector3d& v, const KvGeTol& tol) const {
  return !isZeroLength(tol) && !v.isZeroLength(tol) &&
         std::abs(normal(tol).dotProduct(v.normal(tol))) <= tol.equalVector();
}
