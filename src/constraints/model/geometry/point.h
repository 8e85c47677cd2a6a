#pragma once

#include "constraints/model/geometry/geometry.h"

class KvConstrainedImplicitPointImpl;
class KvConstrainedPointImpl;

namespace KvDb {

enum ImplicitPointType : std::int32_t {
  kStartImplicit = 0,
  kEndImplicit = 1,
  kMidImplicit = 2,
  kCenterImplicit = 3,
  kDefineImplicit = 4,  // a control point of a spline
};

}  // namespace KvDb

// A point entity, the insertion point of a block reference or the anchor of a text.
class KV_EXPORT KvConstrainedPoint : public KvConstrainedGeometry {
 public:
  KV_RX_CLASS(KvConstrainedPoint, KvConstrainedGeometry);
  using Imp = KvConstrainedPointImpl;

  explicit KvConstrainedPoint(bool createImp = true);
  // The point starts unattached, whatever the id.
  explicit KvConstrainedPoint(KvDbObjectId dependencyId);

  virtual KvGePoint3d point() const;
};

// A point that a curve implies. It has no position of its own: it asks the curve, and moving it moves the curve.
class KV_EXPORT KvConstrainedImplicitPoint : public KvConstrainedPoint {
 public:
  KV_RX_CLASS(KvConstrainedImplicitPoint, KvConstrainedPoint);
  using Imp = KvConstrainedImplicitPointImpl;

  // The index of every point but a define point.
  static constexpr int kNoIndex = -1;

  explicit KvConstrainedImplicitPoint(bool createImp = true);
  KvConstrainedImplicitPoint(KvNodeId curveId, KvDb::ImplicitPointType type, int index = kNoIndex);

  KvDb::ImplicitPointType pointType() const;
  int pointIndex() const;
  KvNodeId constrainedCurveId() const;
};
