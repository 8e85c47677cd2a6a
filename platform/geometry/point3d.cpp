/*
 * Moves a point in place, turning it about a center by way of its offset from there.
 */
#include "geometry/point3d.h"

#include "geometry/matrix3d.h"

KvGePoint3d& KvGePoint3d::transformBy(const KvGeMatrix3d& matrix) { return *this = matrix * *this; }

KvGePoint3d& KvGePoint3d::rotateBy(double angle, const KvGeVector3d& axis, const KvGePoint3d& center) {
  return *this = center + (*this - center).rotateBy(angle, axis);
}
