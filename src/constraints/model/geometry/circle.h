#pragma once

#include "constraints/model/geometry/geometry.h"

class KvConstrainedArcImpl;
class KvConstrainedCircleImpl;

// Bound to a KvDbCircle; also the base of the arc.
class KV_EXPORT KvConstrainedCircle : public KvConstrainedCurve {
 public:
  KV_RX_CLASS(KvConstrainedCircle, KvConstrainedCurve);
  using Imp = KvConstrainedCircleImpl;

  explicit KvConstrainedCircle(bool createImp = true);
  // The circle starts unattached, whatever the id.
  explicit KvConstrainedCircle(KvDbObjectId dependencyId);

  // The entity's own: the scale of a block reference does not count.
  double radius() const;
  KvGePoint3d centerPoint() const;
};

// Bound to a KvDbArc, or to an arc segment of a lightweight polyline.
class KV_EXPORT KvConstrainedArc : public KvConstrainedCircle {
 public:
  KV_RX_CLASS(KvConstrainedArc, KvConstrainedCircle);
  using Imp = KvConstrainedArcImpl;

  // It always has an implementation.
  explicit KvConstrainedArc(bool createImp = true);
  // The arc starts unattached, whatever the id.
  explicit KvConstrainedArc(KvDbObjectId dependencyId);

  KvGePoint3d startPoint() const;
  KvGePoint3d endPoint() const;
  KvGePoint3d midPoint() const;
};
