/*
 * Splits a matrix into unit axes and scale factors, and builds a scaling matrix from such factors.
 */
#include "geometry/scale3d.h"

#include "geometry/matrix3d.h"

KvGeScale3d KvGeScale3d::removeScale(KvGeMatrix3d& matrix) {
  const auto [origin, xAxis, yAxis, zAxis] = matrix.getCoordSystem();
  // An x axis of (0, 3, 0) becomes (0, 1, 0), and sx is 3.
  matrix.setCoordSystem(origin, xAxis.normal(), yAxis.normal(), zAxis.normal());
  return {xAxis.length(), yAxis.length(), zAxis.length()};
}

KvGeMatrix3d KvGeScale3d::getMatrix() const {
  return KvGeMatrix3d::coordSystem({}, {sx, 0, 0}, {0, sy, 0}, {0, 0, sz});
}

bool KvGeScale3d::isEqualTo(const KvGeScale3d& other, const KvGeTol& tol) const {
  return KvGeVector3d(sx, sy, sz).isEqualTo({other.sx, other.sy, other.sz}, tol);
}
