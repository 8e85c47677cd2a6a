#pragma once

// The numbers that pass between the module and the constraint solver.

#include <cstdint>

enum DcmGeometryKind : std::int32_t {
  kDcmPoint = 0,
  kDcmLine = 1,     // unbounded; a segment is a line and two points on it
  kDcmCircle = 2,   // full, likewise
  kDcmEllipse = 3,  // full, likewise
  kDcmSpline = 5,
  kDcmOtherGeometry = 9,
};

// The operands of a constraint between two geometries come in either order.
enum DcmConstraintTypeCode : std::int32_t {
  kDcmConcentric = 2,
  kDcmParallel = 4,
  kDcmPerpendicular = 5,
  kDcmCoincident = 6,  // two points, a point on a curve, or colinear lines
  kDcmTangent = 7,
  kDcmSymmetric = 9,  // the third operand is the axis
  kDcmEqualRadius = 12,
  kDcmEqualDistance = 13,  // of two pairs of points
  kDcmMidPoint = 14,       // the third point is as far from the first as from the second
  kDcmNormal = 18,
  kDcmEqualCurvature = 20,
  kDcmFixedConstraint = 32,  // not solved; the pre-check also gives it to every type that has no code of its own
  kDcmOtherConstraint = 33,  // not solved
};

// What a drag entry asks for.
enum DcmDragKind : std::int32_t {
  kDcmDragTransform = 0,
  kDcmDragRadius = 2,
  kDcmDragMajorRadius = 3,
  kDcmDragMinorRadius = 4,
};

// What the geometries listed for `DcmFun::solve` are to do.
enum DcmSolveOption : std::int32_t {
  kDcmMoveListed = 0,
  kDcmKeepListed = 1,
  kDcmKeepListedInOrder = 3,
};

enum DcmSolveResult : std::int32_t {
  kDcmSolved = 1,
  kDcmNotSolved = 2,
  kDcmNoSolver = 4,
};

enum DcmGeometryStatus : std::int32_t {
  kDcmGeometryUnknown = 0,
  kDcmGeometryFixed = 1,
  kDcmGeometrySolved = 2,
  kDcmGeometryUnsolved = 3,  // the first of a range of reasons
  kDcmGeometryLastUnsolved = 8,
};

constexpr bool isUnsolved(DcmGeometryStatus status) {
  return status >= kDcmGeometryUnsolved && status <= kDcmGeometryLastUnsolved;
}

// The fixed mark of a constraint or a parameter.
enum DcmConstraintStatus : std::int32_t {
  kDcmConstraintFixed = 1,
  kDcmConstraintFree = 2,
};

enum DcmConstraintSolveStatus : std::int32_t {
  kDcmConstraintOverdefined = 1,
  kDcmConstraintSatisfied = 2,
  kDcmConstraintUnsatisfied = 3,
};

enum DcmCheckResult : std::int32_t {
  kDcmCheckAccepted = 1,
  kDcmCheckRejected = 2,
};

enum DcmTestResult : std::int32_t {
  kDcmTestHolds = 0,
  kDcmTestViolated = 1,
};

// Which ends of a spline and another curve meet.
enum DcmEndMatch : std::int32_t {
  kDcmUnlikeEnds = 0,  // a start and an end
  kDcmLikeEnds = 1,    // two starts or two ends
  kDcmUnknownEnds = 3,
};

enum DcmParameterAnswer : std::int32_t {
  kDcmParameterWritten = 0,
  kDcmNoParameter = 1,
};
