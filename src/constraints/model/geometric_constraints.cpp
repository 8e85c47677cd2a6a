/*
 * Defines the runtime classes and constructors of the geometric constraints. As most kinds differ
 * in class alone, a macro writes both for them, and the few whose construction differs are spelled
 * out below it. A constructor's flag decides whether an implementation is made, and the name Imp,
 * looked up in the class, decides of which kind.
 */
#include "constraints/model/geometric_constraints.h"

#include "constraints/model/constraint_impl.h"

// A kind whose base class has no implementation of its own.
#define KV_DEFINE_CONSTRAINT(Class, runtimeName)         \
  KV_DEFINE_RX_CLASS(Class, rx::creatable(runtimeName)); \
  Class::Class(bool createImp) {                         \
    if (createImp) makeImp<Imp>();                       \
  }                                                      \
  static_assert(true)

KV_DEFINE_CONSTRAINT(KvPerpendicularConstraint, L"AcPerpendicularConstraint");
KV_DEFINE_CONSTRAINT(KvNormalConstraint, L"AcNormalConstraint");
KV_DEFINE_CONSTRAINT(KvPointCurveConstraint, L"AcPointCurveConstraint");
KV_DEFINE_CONSTRAINT(KvColinearConstraint, L"AcColinearConstraint");
KV_DEFINE_CONSTRAINT(KvPointCoincidenceConstraint, L"AcPointCoincidenceConstraint");
KV_DEFINE_CONSTRAINT(KvConcentricConstraint, L"AcConcentricConstraint");
KV_DEFINE_CONSTRAINT(KvTangentConstraint, L"AcTangentConstraint");
KV_DEFINE_CONSTRAINT(KvEqualRadiusConstraint, L"AcEqualRadiusConstraint");
KV_DEFINE_CONSTRAINT(KvEqualDistanceConstraint, L"AcEqualDistanceConstraint");
KV_DEFINE_CONSTRAINT(KvEqualLengthConstraint, L"AcEqualLengthConstraint");
KV_DEFINE_CONSTRAINT(KvParallelConstraint, L"AcParallelConstraint");
KV_DEFINE_CONSTRAINT(KvEqualCurvatureConstraint, L"AcEqualCurvatureConstraint");
KV_DEFINE_CONSTRAINT(KvSymmetricConstraint, L"AcSymmetricConstraint");
KV_DEFINE_CONSTRAINT(KvMidPointConstraint, L"AcMidPointConstraint");
KV_DEFINE_CONSTRAINT(KvFixedConstraint, L"AcFixedConstraint");
// Inherits Imp from KvCompositeConstraint, so the macro makes a KvCompositeConstraintImpl here.
// The base constructor makes none itself.
KV_DEFINE_CONSTRAINT(KvG2SmoothConstraint, L"AcG2SmoothConstraint");
KV_DEFINE_CONSTRAINT(KvEqualHelpParameterConstraint, L"AcEqualHelpParameterConstraint");

KV_DEFINE_RX_CLASS(KvCenterPointConstraint, rx::creatable(L"AcCenterPointConstraint"));
KV_DEFINE_RX_CLASS(KvHorizontalConstraint, rx::creatable(L"AcHorizontalConstraint"));
KV_DEFINE_RX_CLASS(KvVerticalConstraint, rx::creatable(L"AcVerticalConstraint"));
KV_DEFINE_RX_CLASS(KvCompositeConstraint, rx::creatable(L"AcCompositeConstraint"));

// Leaves the making of the implementation to the base class, whose Imp is the right one for this
// kind too.
KvCenterPointConstraint::KvCenterPointConstraint() : KvConcentricConstraint(/*createImp=*/true) {}

// The base must get false: it would otherwise make a plain KvGeomConstraintImpl, which has no
// place for the datum line's id. The macro cannot be used, since it would call the base
// constructor with its default, true.
KvHorizontalConstraint::KvHorizontalConstraint(bool createImp) : KvParallelConstraint(/*createImp=*/false) {
  if (createImp) makeImp<Imp>();
}

KvVerticalConstraint::KvVerticalConstraint(bool createImp) : KvParallelConstraint(/*createImp=*/false) {
  if (createImp) makeImp<Imp>();
}

Kvsys::ErrorStatus KvCompositeConstraint::getOwnedConstraints(KvArray<KvGeomConstraint*>& constraints) const {
  return callImp(*this, &Imp::getOwnedConstraints, constraints);
}
