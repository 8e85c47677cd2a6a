#pragma once

#include <span>

#include "solver/dcm_functions.h"

class CSdConstraint;
class CSdGeometry;
class CSdParameter;

// One instance of the solver, with the module's callbacks installed. The operations are those of DcmFun. A system that
// was made before the table was filled has no solver: it does nothing, and answers null unless a comment says
// otherwise.
class DcmSystem {
 public:
  // The kind of the evaluation that was started last.
  enum Mode : std::int32_t { kNoEvaluation = 0, kSolve = 1, kEvaluate = 2, kCompleteEvaluation = 3, kReevaluate = 4 };
  using Geometries = std::span<const DcmGeometryHandle>;

  DcmSystem();
  DcmSystem(const DcmSystem&) = delete;
  DcmSystem& operator=(const DcmSystem&) = delete;
  ~DcmSystem();

  bool hasSolver() const { return m_handle != nullptr; }
  Mode mode() const { return m_mode; }

  // Nodes. The wrappers in solver_nodes.h add and remove themselves.

  // A spline needs a node for each of its control points first, and gets no handle without.
  DcmGeometryHandle addGeometry(CSdGeometry& node);
  // Adds nothing unless there are two to four operands, none of them null.
  DcmConstraintHandle addConstraint(CSdConstraint& node, Geometries operands);
  // Adds nothing when a handle is null.
  DcmParameterHandle addParameter(CSdParameter& node, DcmGeometryHandle geometry, DcmConstraintHandle constraint);
  void removeGeometry(DcmGeometryHandle geometry);
  void removeConstraint(DcmConstraintHandle constraint);
  void removeParameter(DcmParameterHandle parameter);
  CSdGeometry* getGeometryNode(DcmGeometryHandle geometry) const;
  void markGeometry(DcmGeometryHandle geometry);

  // Fixing. Each passes over a null handle, and answers whether it switched the mark.

  bool fixGeometry(DcmGeometryHandle geometry);
  bool unfixGeometry(DcmGeometryHandle geometry);
  bool fixConstraint(DcmConstraintHandle constraintOrParameter);
  bool unfixConstraint(DcmConstraintHandle constraintOrParameter);

  // Solving. Each array has one element for each geometry.

  // Asks the solver twice, and gives its second answer; kDcmNoSolver without one.
  DcmSolveResult solve(Geometries geometries, int solveOption);
  // Answers whether the solver expects completeEvaluation.
  bool evaluate(Geometries geometries, const DcmTransform* const* transforms, const double* values, const int* kinds,
                int dragOption, int solveOption);
  void completeEvaluation(int option);
  void reevaluate(Geometries geometries, const DcmTransform* const* transforms, const double* values,
                  const double* secondValues, int solveOption);
  void resetSystem();

  // Questions. Without a solver the geometry's status is unknown, and every constraint is fine.

  DcmGeometryStatus getGeometryStatus(DcmGeometryHandle geometry) const;
  DcmConstraintSolveStatus getConstraintSolveStatus(DcmConstraintHandle constraint) const;
  // Whether the geometry, as it is now, breaks the constraint.
  bool isViolated(DcmConstraintHandle constraint) const;
  void prepareEvaluation();
  // Only the first four nodes count; any may be null.
  DcmCheckResult checkConstraint(DcmConstraintTypeCode typeCode, std::span<CSdGeometry* const> nodes);

 private:
  DcmGeometryHandle addSpline(CSdGeometry& node);
  bool setGeometryFixed(DcmGeometryHandle geometry, bool isFixed);
  bool setConstraintFixed(DcmConstraintHandle constraintOrParameter, bool isFixed);

  DcmSolverHandle m_handle = nullptr;
  Mode m_mode = kNoEvaluation;
};
