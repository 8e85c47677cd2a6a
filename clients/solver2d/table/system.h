#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "solver/dcm_functions.h"
#include "solver2d/core/solver.h"
#include "solver2d/table/application.h"

namespace solver2d {

// What an edit asks of one geometry. A null transform or a radius of 0 asks nothing.
struct Entry {
  DcmGeometryHandle geometry = nullptr;
  const DcmTransform* transform = nullptr;
  double radius = 0;
  double minorRadius = 0;
};

// One instance of the solver: the application's nodes, and the sketch that mirrors them.
//
// Nodes may be half built when they are added and already freed when they are removed, so both only take a note; the
// sketch is made when it is next needed. Its numbers are read again for every call. A null or stale handle is ignored.
class System {
 public:
  using Operands = std::array<DcmGeometryHandle, 4>;

  const DcmCallbackTable& callbacks() const { return m_application.callbacks(); }
  void setCallbacks(const DcmCallbackTable& callbacks);

  DcmGeometryHandle addGeometry(void* node);
  DcmGeometryHandle addSpline(void* node, const DcmSpline& spline);
  DcmConstraintHandle addConstraint(void* node, const Operands& operands);
  DcmParameterHandle addParameter(DcmGeometryHandle geometry, DcmConstraintHandle constraint);
  void removeGeometry(DcmGeometryHandle geometry);
  void remove(DcmConstraintHandle constraintOrParameter);
  void* nodeOf(DcmGeometryHandle geometry) const;

  void switchGeometryFixed(DcmGeometryHandle geometry);
  void switchConstraintFixed(DcmConstraintHandle constraintOrParameter);

  // Whether a node is solved is as the latest solve left it.
  DcmGeometryStatus geometryStatus(DcmGeometryHandle geometry) const;
  DcmConstraintStatus constraintStatus(DcmConstraintHandle constraintOrParameter) const;
  DcmConstraintSolveStatus constraintSolveStatus(DcmConstraintHandle constraint) const;

  // The transforms apply to the geometry as it is.
  void edit(std::span<const Entry> entries);

  // The transforms apply to the geometry as it was at the first step since `endDrag`.
  void dragStep(std::span<const Entry> entries);
  void endDrag() { m_dragBase.clear(); }

  // Both satisfy the constraints, and answer whether they could.
  bool solveKeeping(std::span<const DcmGeometryHandle> geometries);
  bool solveMoving(std::span<const DcmGeometryHandle> geometries);

  // These move nothing.
  DcmCheckResult checkConstraint(int typeCode, const Operands& operands);
  DcmTestResult testConstraint(DcmConstraintHandle constraint, double tolerance);

 private:
  struct GeometryNode {
    void* node = nullptr;
    bool isRemoved = false;
    bool isFixed = false;
    bool isUnsolved = false;
    std::shared_ptr<const SplineBasis> basis;
    std::vector<DcmGeometryHandle> controlPoints;
  };

  // A constraint, or a parameter of one: the two share their kind of handle.
  struct ConstraintNode {
    void* node = nullptr;
    Operands operands{};
    DcmConstraintHandle owner = nullptr;  // of a parameter, whose geometry is its only operand
    bool isRemoved = false;
    bool isFixed = false;
    bool isUnsatisfied = false;
  };

  // The index of a node, which is also its id in the sketch; none if there is no such node.
  std::optional<GeometryId> idOf(DcmGeometryHandle geometry) const;
  std::optional<ConstraintId> idOf(DcmConstraintHandle constraint) const;
  void noteAdded();
  void noteRemoved();

  void mirrorNodes();
  Geometry mirrorGeometry(const GeometryNode& geometry) const;
  Constraint constraintOn(ConstraintKind kind, const Operands& operands) const;
  void readAll();
  void readShape(GeometryId id);
  void readParameters(ConstraintId id);

  Request requestFor(std::span<const Entry> entries, std::span<const Shape> homes) const;
  bool solve(const Request& request);

  Application m_application;
  std::vector<GeometryNode> m_geometries;
  std::vector<ConstraintNode> m_constraints;
  int m_liveCount = 0;

  bool m_isMirrored = false;
  Sketch m_sketch;
  std::vector<std::array<bool, 2>> m_hasParameterNode;  // for each constraint and each of its first two operands
  std::vector<ConstraintId> m_constraintsAtParameters;
  std::optional<Solver> m_solver;
  std::vector<Shape> m_dragBase;
};

}  // namespace solver2d
