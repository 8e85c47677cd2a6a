/*
 * Works out a plane's normal, frame and tests from its stored origin and axes whenever they are
 * asked for, so a transformation has only those three to move.
 */
#include "geometry/plane.h"

namespace {

KvGeVector3d unitOr(const KvGeVector3d& v, const KvGeVector3d& fallback) {
  const double length = v.length();
  return length > 0 ? v / length : fallback;
}

}  // namespace

KvGeVector3d KvGePlanarEnt::normal() const { return unitOr(m_uAxis.crossProduct(m_vAxis), KvGeVector3d::kZAxis); }

KvGeCoordSystem KvGePlanarEnt::getCoordSystem() const {
  const KvGeVector3d zAxis = normal();
  // This clears rounding, and also the tilt of a u axis when +Z stands in for a missing normal.
  const KvGeVector3d xAxis = unitOr(m_uAxis.orthoProject(zAxis), zAxis.perpVector());
  return {m_origin, xAxis, zAxis.crossProduct(xAxis), zAxis};
}

bool KvGePlanarEnt::isOn(const KvGePoint3d& point, const KvGeTol& tol) const {
  return std::abs(signedDistanceTo(point)) <= tol.equalPoint();
}

bool KvGePlanarEnt::isCoplanarTo(const KvGePlanarEnt& other, const KvGeTol& tol) const {
  // Once the normals are parallel, one shared point is enough.
  return normal().isParallelTo(other.normal(), tol) && isOn(other.m_origin, tol);
}

void KvGePlanarEnt::transformBy(const KvGeMatrix3d& matrix) {
  m_origin.transformBy(matrix);
  m_uAxis.transformBy(matrix);
  m_vAxis.transformBy(matrix);
}

const KvGePlane KvGePlane::kXYPlane;

KvGePlane::KvGePlane(const KvGePoint3d& origin, const KvGeVector3d& normal)
    : KvGePlanarEnt(origin, normal.perpVector(),
                    unitOr(normal, KvGeVector3d::kZAxis).crossProduct(normal.perpVector())) {}
