#pragma once

// The solver's codes for constraints. The pre-check has tables of its own, which differ from that for solving: above
// all it knows the normal constraint, which the solver is never told to hold.

#include "constraints/model/constraint.h"
#include "solver/dcm_codes.h"

// For solving.
DcmConstraintTypeCode solverTypeCodeOf(const KvGeomConstraint& constraint);

// For the pre-check of a candidate, and of a constraint that exists.
DcmConstraintTypeCode geomConstraintTypeToDcmCode(KvGeomConstraint::GeomConstraintType type);
DcmConstraintTypeCode constraintClassToDcmCode(const KvGeomConstraint& constraint);
