#pragma once

#include <memory>
#include <vector>

#include "geometry/curve3d.h"
#include "geometry/matrix3d.h"

// The shape that the three polylines have in common: corners in world coordinates, joined by lines and arcs.
struct KvDbPolylinePath {
  struct Corner {
    KvGePoint3d point;
    double bulge = 0;
  };

  std::vector<Corner> corners;
  bool isClosed = false;
  KvGeVector3d normal = KvGeVector3d::kZAxis;

  static bool isArc(double bulge) { return std::abs(bulge) > KvGeTol::kDefault; }

  // A composite curve of the segments that have a length; null when there is none.
  std::unique_ptr<KvGeCurve3d> curve() const;
  // Whether the image of a flat path is again a flat path of lines and circular arcs.
  bool canTransformBy(const KvGeMatrix3d& matrix) const;

 private:
  std::size_t numSegments() const { return isClosed || corners.empty() ? corners.size() : corners.size() - 1; }
};
