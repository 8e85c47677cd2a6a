/*
 * Translates constraints into the solver's type codes, either from a constraint object or from an
 * enum value. For objects, a table pairs runtime classes with codes, and one shared search returns
 * the first row that fits or else the fallback its caller passes. So a class that fits no row
 * comes out as kDcmOtherConstraint for solving but as kDcmFixedConstraint for the pre-check.
 */
#include "solver/type_codes.h"

#include <span>

#include "constraints/model/geometric_constraints.h"

namespace {

// Holds the function that yields the class descriptor, not the descriptor, so the tables can be
// constexpr and desc is called only during a search.
struct ClassCode {
  KvRxClass* (*desc)();
  DcmConstraintTypeCode code;
};

constexpr ClassCode kSolvingCodes[] = {
    {KvParallelConstraint::desc, kDcmParallel},
    {KvPointCurveConstraint::desc, kDcmCoincident},
    {KvPointCoincidenceConstraint::desc, kDcmCoincident},
    {KvMidPointConstraint::desc, kDcmMidPoint},
    {KvFixedConstraint::desc, kDcmFixedConstraint},
    {KvEqualLengthConstraint::desc, kDcmEqualDistance},
    {KvEqualRadiusConstraint::desc, kDcmEqualRadius},
    {KvConcentricConstraint::desc, kDcmConcentric},  // center points too
    {KvPerpendicularConstraint::desc, kDcmPerpendicular},
    {KvColinearConstraint::desc, kDcmCoincident},
    {KvTangentConstraint::desc, kDcmTangent},
    {KvEqualCurvatureConstraint::desc, kDcmEqualCurvature},
    {KvSymmetricConstraint::desc, kDcmSymmetric},
};

constexpr ClassCode kPreCheckCodes[] = {
    {KvParallelConstraint::desc, kDcmParallel},       {KvPerpendicularConstraint::desc, kDcmPerpendicular},
    {KvNormalConstraint::desc, kDcmNormal},           {KvColinearConstraint::desc, kDcmCoincident},
    {KvPointCurveConstraint::desc, kDcmCoincident},   {KvPointCoincidenceConstraint::desc, kDcmCoincident},
    {KvConcentricConstraint::desc, kDcmConcentric},   {KvTangentConstraint::desc, kDcmTangent},
    {KvEqualRadiusConstraint::desc, kDcmEqualRadius}, {KvEqualLengthConstraint::desc, kDcmEqualDistance},
    {KvSymmetricConstraint::desc, kDcmSymmetric},     {KvG2SmoothConstraint::desc, kDcmEqualCurvature},
};

DcmConstraintTypeCode lookUp(const KvGeomConstraint& constraint, std::span<const ClassCode> rows,
                             DcmConstraintTypeCode otherwise) {
  // isKindOf also accepts derived classes, so the order of rows counts: a base class placed above
  // a class derived from it would hide the derived row.
  for (const ClassCode& row : rows) {
    if (constraint.isKindOf(row.desc())) return row.code;
  }
  return otherwise;
}

}  // namespace

DcmConstraintTypeCode solverTypeCodeOf(const KvGeomConstraint& constraint) {
  return lookUp(constraint, kSolvingCodes, kDcmOtherConstraint);
}

DcmConstraintTypeCode constraintClassToDcmCode(const KvGeomConstraint& constraint) {
  return lookUp(constraint, kPreCheckCodes, kDcmFixedConstraint);
}

// The enum counterpart of kPreCheckCodes; a code changed in one has to change in the other.
// Horizontal and vertical have no class row there and count as parallel here.
DcmConstraintTypeCode geomConstraintTypeToDcmCode(KvGeomConstraint::GeomConstraintType type) {
  using enum KvGeomConstraint::GeomConstraintType;
  switch (type) {
    case kHorizontal:
    case kVertical:
    case kParallel: return kDcmParallel;
    case kPerpendicular: return kDcmPerpendicular;
    case kNormal: return kDcmNormal;
    case kColinear:
    case kCoincident: return kDcmCoincident;
    case kConcentric: return kDcmConcentric;
    case kTangent: return kDcmTangent;
    case kEqualRadius: return kDcmEqualRadius;
    case kEqualLength: return kDcmEqualDistance;
    case kSymmetric: return kDcmSymmetric;
    case kG2Smooth: return kDcmEqualCurvature;
    default: return kDcmFixedConstraint;
  }
}
