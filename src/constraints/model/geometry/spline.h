#pragma once

#include "constraints/model/geometry/geometry.h"
#include "geometry/nurb_curve3d.h"

class KvConstrainedSplineImpl;

// Bound to a KvDbSpline. Its define points are its control points, and their number never changes.
class KV_EXPORT KvConstrainedSpline : public KvConstrainedCurve {
 public:
  KV_RX_CLASS(KvConstrainedSpline, KvConstrainedCurve);
  using Imp = KvConstrainedSplineImpl;

  // It always has an implementation.
  explicit KvConstrainedSpline(bool createImp = true);
  // Attaches to the dependency and takes the curve of its entity, whichever curve is given.
  KvConstrainedSpline(KvDbObjectId dependencyId, const KvGeNurbCurve3d& curve);

  KvGeNurbCurve3d nurbSpline() const;
  // The last control point of a closed curve does not count.
  int numOfDefinePoints() const;
  // Throws KvError(eInvalidIndex) when there is no such control point.
  KvGePoint3d definePointAt(int index) const;
};
