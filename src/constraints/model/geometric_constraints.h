#pragma once

// The kinds of geometric constraint. Most differ in nothing but their class.

#include "constraints/model/constraint.h"

class KvCompositeConstraintImpl;
class KvParallelConstraintImpl;

class KV_EXPORT KvPerpendicularConstraint : public KvGeomConstraint {
 public:
  KV_RX_CLASS(KvPerpendicularConstraint, KvGeomConstraint);
  explicit KvPerpendicularConstraint(bool createImp = true);
};

// Two curves that cross at a right angle.
class KV_EXPORT KvNormalConstraint : public KvGeomConstraint {
 public:
  KV_RX_CLASS(KvNormalConstraint, KvGeomConstraint);
  explicit KvNormalConstraint(bool createImp = true);
};

// A point on a curve.
class KV_EXPORT KvPointCurveConstraint : public KvGeomConstraint {
 public:
  KV_RX_CLASS(KvPointCurveConstraint, KvGeomConstraint);
  explicit KvPointCurveConstraint(bool createImp = true);
};

class KV_EXPORT KvColinearConstraint : public KvGeomConstraint {
 public:
  KV_RX_CLASS(KvColinearConstraint, KvGeomConstraint);
  explicit KvColinearConstraint(bool createImp = true);
};

class KV_EXPORT KvPointCoincidenceConstraint : public KvGeomConstraint {
 public:
  KV_RX_CLASS(KvPointCoincidenceConstraint, KvGeomConstraint);
  explicit KvPointCoincidenceConstraint(bool createImp = true);
};

class KV_EXPORT KvConcentricConstraint : public KvGeomConstraint {
 public:
  KV_RX_CLASS(KvConcentricConstraint, KvGeomConstraint);
  explicit KvConcentricConstraint(bool createImp = true);
};

// Ties a curve to its implicit centre point.
class KV_EXPORT KvCenterPointConstraint : public KvConcentricConstraint {
 public:
  KV_RX_CLASS(KvCenterPointConstraint, KvConcentricConstraint);
  KvCenterPointConstraint();
};

class KV_EXPORT KvTangentConstraint : public KvGeomConstraint {
 public:
  KV_RX_CLASS(KvTangentConstraint, KvGeomConstraint);
  explicit KvTangentConstraint(bool createImp = true);
};

class KV_EXPORT KvEqualRadiusConstraint : public KvGeomConstraint {
 public:
  KV_RX_CLASS(KvEqualRadiusConstraint, KvGeomConstraint);
  explicit KvEqualRadiusConstraint(bool createImp = true);
};

class KV_EXPORT KvEqualDistanceConstraint : public KvGeomConstraint {
 public:
  KV_RX_CLASS(KvEqualDistanceConstraint, KvGeomConstraint);
  explicit KvEqualDistanceConstraint(bool createImp = true);
};

class KV_EXPORT KvEqualLengthConstraint : public KvGeomConstraint {
 public:
  KV_RX_CLASS(KvEqualLengthConstraint, KvGeomConstraint);
  explicit KvEqualLengthConstraint(bool createImp = true);
};

class KV_EXPORT KvParallelConstraint : public KvGeomConstraint {
 public:
  KV_RX_CLASS(KvParallelConstraint, KvGeomConstraint);
  explicit KvParallelConstraint(bool createImp = true);
};

class KV_EXPORT KvHorizontalConstraint : public KvParallelConstraint {
 public:
  KV_RX_CLASS(KvHorizontalConstraint, KvParallelConstraint);
  using Imp = KvParallelConstraintImpl;
  explicit KvHorizontalConstraint(bool createImp = true);
};

class KV_EXPORT KvVerticalConstraint : public KvParallelConstraint {
 public:
  KV_RX_CLASS(KvVerticalConstraint, KvParallelConstraint);
  using Imp = KvParallelConstraintImpl;
  explicit KvVerticalConstraint(bool createImp = true);
};

// Only made as a part of a KvG2SmoothConstraint.
class KV_EXPORT KvEqualCurvatureConstraint : public KvGeomConstraint {
 public:
  KV_RX_CLASS(KvEqualCurvatureConstraint, KvGeomConstraint);
  explicit KvEqualCurvatureConstraint(bool createImp = true);
};

class KV_EXPORT KvSymmetricConstraint : public KvGeomConstraint {
 public:
  KV_RX_CLASS(KvSymmetricConstraint, KvGeomConstraint);
  explicit KvSymmetricConstraint(bool createImp = true);
};

// Ties a curve to its implicit mid point.
class KV_EXPORT KvMidPointConstraint : public KvGeomConstraint {
 public:
  KV_RX_CLASS(KvMidPointConstraint, KvGeomConstraint);
  explicit KvMidPointConstraint(bool createImp = true);
};

class KV_EXPORT KvFixedConstraint : public KvGeomConstraint {
 public:
  KV_RX_CLASS(KvFixedConstraint, KvGeomConstraint);
  explicit KvFixedConstraint(bool createImp = true);
};

// A constraint that consists of others. Made by its own runtime class, it has no implementation.
class KV_EXPORT KvCompositeConstraint : public KvGeomConstraint {
 public:
  KV_RX_CLASS(KvCompositeConstraint, KvGeomConstraint);
  using Imp = KvCompositeConstraintImpl;

  // Appends those that the group still has, in the order they were added. eNotInDatabase when it does not open.
  Kvsys::ErrorStatus getOwnedConstraints(KvArray<KvGeomConstraint*>& constraints) const;

 protected:
  KvCompositeConstraint() = default;
};

// Owns a point coincidence, a tangent and an equal-curvature constraint, in this order.
class KV_EXPORT KvG2SmoothConstraint : public KvCompositeConstraint {
 public:
  KV_RX_CLASS(KvG2SmoothConstraint, KvCompositeConstraint);
  explicit KvG2SmoothConstraint(bool createImp = true);
};

// Not supported. The module does not register the class, so no drawing holds one.
class KV_EXPORT KvEqualHelpParameterConstraint : public KvGeomConstraint {
 public:
  KV_RX_CLASS(KvEqualHelpParameterConstraint, KvGeomConstraint);
  explicit KvEqualHelpParameterConstraint(bool createImp = true);

  Kvsys::ErrorStatus getEqualHelpParameters(KvHelpParameter*&, KvHelpParameter*&) const {
    return Kvsys::eNotImplemented;
  }
};
