/*
 * Grows boxes through `addPoint`, which keeps the extremes on each axis.
 */
#include "geometry/extents.h"

#include <algorithm>

#include "geometry/matrix3d.h"

KvGeExtents3d& KvGeExtents3d::addPoint(const KvGePoint3d& point) {
  for (int axis = 0; axis < 3; ++axis) {
    m_min[axis] = std::min(m_min[axis], point[axis]);
    m_max[axis] = std::max(m_max[axis], point[axis]);
  }
  return *this;
}

KvGeExtents3d& KvGeExtents3d::addExtents(const KvGeExtents3d& other) {
  // The corners of an empty box are huge sentinels and would stretch this one across the whole
  // range.
  return other.isEmpty() ? *this : addPoint(other.m_min).addPoint(other.m_max);
}

KvGeExtents3d& KvGeExtents3d::transformBy(const KvGeMatrix3d& matrix) {
  if (isEmpty()) return *this;
  KvGeExtents3d result;
  // A rotation can make any corner the extreme one, so all eight are transformed.
  for (const double x : {m_min.x, m_max.x}) {
    for (const double y : {m_min.y, m_max.y}) {
      for (const double z : {m_min.z, m_max.z}) result.addPoint(matrix * KvGePoint3d(x, y, z));
    }
  }
  return *this = result;
}
