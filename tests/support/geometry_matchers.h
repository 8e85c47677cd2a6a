#pragma once

#include <ostream>

#include <gmock/gmock.h>

#include "geometry/plane.h"

inline void PrintTo(const KvGeVector3d& v, std::ostream* out) {
  out->precision(15);
  *out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

inline void PrintTo(const KvGePoint3d& point, std::ostream* out) { PrintTo(point.asVector(), out); }

inline void PrintTo(const KvGeMatrix3d& matrix, std::ostream* out) {
  for (const KvGeVector3d& column : {matrix.xAxis(), matrix.yAxis(), matrix.zAxis(), matrix.translation()}) {
    PrintTo(column, out);
  }
}

// Matches a point, a vector or a matrix within 1e-9.
MATCHER_P(IsNear, expected, "") { return arg.isEqualTo(expected, KvGeTol(1e-9, 1e-9)); }

// Matches a point or a vector within 1e-9.
MATCHER_P3(IsAt, x, y, z, "") {
  return KvGePoint3d(arg.x, arg.y, arg.z).isEqualTo(KvGePoint3d(x, y, z), KvGeTol(1e-9, 1e-9));
}

// A shifted, turned plane whose axes are easy to reckon with: x (2, 2, 1)/3, y (-2, 1, 2)/3, normal (1, -2, 2)/3.
inline KvGePlane tiltedPlane() { return {{10, -20, 30}, KvGeVector3d(2, 2, 1) / 3, KvGeVector3d(-2, 1, 2) / 3}; }
