#pragma once

// The table through which the module reaches the two-dimensional constraint solver. The solver is a module of its own
// that fills the table; both are built separately, so the layouts in this file must not change.

#include <cstddef>
#include <cstdint>

#include "export.h"
#include "solver/dcm_callbacks.h"
#include "solver/dcm_codes.h"

// Handles are opaque, and null means none.
using DcmSolverHandle = struct DcmOpaqueSolver*;
using DcmGeometryHandle = struct DcmOpaqueGeometry*;
using DcmConstraintHandle = struct DcmOpaqueConstraint*;
using DcmParameterHandle = DcmConstraintHandle;

// The definition of a spline. The solver reads it and its arrays during the call that adds the spline.
struct DcmSpline {
  static constexpr std::int32_t kStandardFlags = 967;
  static constexpr std::int32_t kRationalFlag = 0x800;

  std::int32_t flags = kStandardFlags;
  std::int64_t format = 3;
  std::int32_t rational = 0;
  std::int64_t reserved1 = 0;
  std::int32_t degree = 0;
  const double* knots = nullptr;  // controlPointCount + degree + 1 of them
  std::int32_t controlPointCount = 0;
  const DcmGeometryHandle* controlPoints = nullptr;
  std::int64_t reserved2 = 0;
  const double* weights = nullptr;  // one for each control point; only with kRationalFlag
};

// A `node` is the application's own object, which the solver hands back to the callbacks. The entries given to
// `evaluate`, `reevaluate` and `solve` are wishes, the first the strongest.
struct DcmFun {
  using Unused = void (*)();

  DcmSolverHandle (*createSystem)();
  void (*destroySystem)(DcmSolverHandle);
  void (*setOption)(DcmSolverHandle, int option);

  DcmGeometryHandle (*addGeometry)(DcmSolverHandle, void* node);
  DcmConstraintHandle (*addConstraint2)(DcmSolverHandle, void* node, DcmGeometryHandle, DcmGeometryHandle);
  DcmConstraintHandle (*addConstraint3)(DcmSolverHandle, void* node, DcmGeometryHandle, DcmGeometryHandle,
                                        DcmGeometryHandle);
  DcmConstraintHandle (*addConstraint4)(DcmSolverHandle, void* node, DcmGeometryHandle, DcmGeometryHandle,
                                        DcmGeometryHandle, DcmGeometryHandle);
  void (*removeGeometry)(DcmSolverHandle, DcmGeometryHandle);
  void (*removeConstraint)(DcmSolverHandle, DcmConstraintHandle);
  void (*removeParameter)(DcmSolverHandle, DcmParameterHandle);
  void* (*getGeometryNode)(DcmSolverHandle, DcmGeometryHandle);
  Unused entry11;
  Unused entry12;
  DcmParameterHandle (*addParameter)(DcmSolverHandle, void* node, DcmGeometryHandle, DcmConstraintHandle);

  // One step of a drag. `kinds` holds a `DcmDragKind` for each entry; transforms are totals since the drag began. A
  // solver that sets `*needsCompletion` expects a call of `completeEvaluation`.
  void (*evaluate)(DcmSolverHandle, int count, const DcmGeometryHandle* geometries,
                   const DcmTransform* const* transforms, const double* values, const int* kinds, int* needsCompletion,
                   int dragOption, int solveOption);
  Unused entry15;
  void (*completeEvaluation)(DcmSolverHandle, int option);

  // A single edit. An entry asks for a radius or major radius if its value is not 0, for a minor radius if its second
  // value is not 0, and otherwise for its transform. All four arrays hold `count` elements.
  void (*reevaluate)(DcmSolverHandle, int count, const DcmGeometryHandle* geometries,
                     const DcmTransform* const* transforms, const double* values, const double* secondValues,
                     int solveOption);

  // Whether a constraint with this `DcmConstraintTypeCode` could be added. Missing operands are null.
  DcmCheckResult (*checkConstraint)(DcmSolverHandle, int typeCode, DcmGeometryHandle, DcmGeometryHandle,
                                    DcmGeometryHandle, DcmGeometryHandle);
  DcmGeometryHandle (*addSplineGeometry)(DcmSolverHandle, void* node, const DcmSpline*, std::int64_t* status);
  void (*prepareEvaluation)(DcmSolverHandle, int, int, int, int);
  void (*markGeometry)(DcmSolverHandle, DcmGeometryHandle, int mark);

  DcmGeometryStatus (*getGeometryStatus)(DcmSolverHandle, DcmGeometryHandle);
  DcmConstraintSolveStatus (*getConstraintSolveStatus)(DcmSolverHandle, DcmConstraintHandle);
  DcmConstraintStatus (*getConstraintStatus)(DcmSolverHandle, DcmConstraintHandle constraintOrParameter);

  // These two toggle between fixed and free.
  void (*switchGeometryFixed)(DcmSolverHandle, DcmGeometryHandle);
  void (*switchConstraintFixed)(DcmSolverHandle, DcmConstraintHandle constraintOrParameter);
  Unused entry27;

  // Ends a drag. Nodes and fixed marks stay.
  void (*resetSystem)(DcmSolverHandle, int option);
  DcmSolveResult (*solve)(DcmSolverHandle, int count, const DcmGeometryHandle* geometries, int solveOption);
  Unused entry30;
  Unused entry31;

  void (*getCallbacks)(DcmSolverHandle, DcmCallbackTable*);
  void (*setCallbacks)(DcmSolverHandle, const DcmCallbackTable*);

  // Whether the geometry, as it is now, violates a constraint by more than `tolerance`.
  DcmTestResult (*testConstraint)(DcmSolverHandle, DcmConstraintHandle, double tolerance, double modelSize);

  bool isFilled;
};

static_assert(offsetof(DcmFun, evaluate) == 14 * sizeof(void*) && offsetof(DcmFun, solve) == 29 * sizeof(void*) &&
              offsetof(DcmFun, isFilled) == 35 * sizeof(void*));
static_assert(offsetof(DcmSpline, degree) == 32 && offsetof(DcmSpline, weights) == 72);

// The one table of the process, empty until a solver fills it. A solver model made before that never solves.
KV_EXPORT DcmFun* getDcmDimSysFunctions();
