#pragma once

#include "constraints/model/geometry/geometry.h"

class KvConstrainedBoundedEllipseImpl;
class KvConstrainedEllipseImpl;

// Bound to a closed KvDbEllipse; also the base of the bounded ellipse.
class KV_EXPORT KvConstrainedEllipse : public KvConstrainedCurve {
 public:
  KV_RX_CLASS(KvConstrainedEllipse, KvConstrainedCurve);
  using Imp = KvConstrainedEllipseImpl;

  explicit KvConstrainedEllipse(bool createImp = true);
  // The ellipse starts unattached, whatever the id.
  explicit KvConstrainedEllipse(KvDbObjectId dependencyId);

  KvGePoint3d centerPoint() const;
  // The unit vector of the major axis.
  KvGeVector3d direction() const;
  // The scale of a block reference does not count. Solving may leave the minor radius the greater one.
  double majorRadius() const;
  double minorRadius() const;
};

// Bound to an open KvDbEllipse.
class KV_EXPORT KvConstrainedBoundedEllipse : public KvConstrainedEllipse {
 public:
  KV_RX_CLASS(KvConstrainedBoundedEllipse, KvConstrainedEllipse);
  using Imp = KvConstrainedBoundedEllipseImpl;

  // It always has an implementation.
  explicit KvConstrainedBoundedEllipse(bool createImp = true);
  // The ellipse starts unattached, whatever the id.
  explicit KvConstrainedBoundedEllipse(KvDbObjectId dependencyId);

  KvGePoint3d startPoint() const;
  KvGePoint3d endPoint() const;
};
