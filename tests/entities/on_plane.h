#pragma once

#include <numbers>

#include "support/drawing.h"
#include "support/geometry_matchers.h"
#include "support/printers.h"

constexpr double kPi = std::numbers::pi;

// The tilted plane, seen from its front and from its back. Its x axis is the one from which entities measure angles.
class OnPlane : public testing::TestWithParam<int> {
 protected:
  KvGePoint3d at(double x, double y) const { return origin + along(x, y); }
  KvGeVector3d along(double x, double y) const { return xAxis * x + normal.crossProduct(xAxis) * y; }
  KvGeMatrix3d toWorld() const { return KvGeMatrix3d::coordSystem(origin, along(1, 0), along(0, 1), normal); }
  // A transform that is given in the plane's coordinates.
  KvGeMatrix3d inPlane(const KvGeMatrix3d& matrix) const { return toWorld() * matrix * toWorld().inverse(); }
  KvGeMatrix3d stretch(double x, double y) const {
    return inPlane(KvGeMatrix3d::coordSystem({}, {x, 0, 0}, {0, y, 0}, {0, 0, 1}));
  }
  KvGeMatrix3d turn(double angle) const { return KvGeMatrix3d::rotation(angle, normal, origin); }

  const KvGePoint3d origin = tiltedPlane().pointOnPlane();
  const KvGeVector3d normal = tiltedPlane().normal() * GetParam();
  const KvGeVector3d xAxis = KvGeVector3d(2, 1, 0).normal() * GetParam();
};

inline const auto kBothNormals = testing::Values(1, -1);
