#pragma once

#include <memory>
#include <optional>

#include "constraints/model/geometry/point.h"
#include "solver/constraint_lookup.h"
#include "solver/drag_entries.h"

class AssocConstraintHeader;
class ConstraintGroupSolverModel;
struct SdEvaNormalizeData;

// Stands for one geometry while a solver model prepares a call of the solver, and says what the edit asks of it: which
// nodes a solve is given, and which entries a drag has. It writes only into the model's lists and its own solver node.
//
// Geometry is related to an edit when it is connected to edited geometry without being edited itself.
class EvaSetGeometry {
 public:
  // The order keys of the entries. The solver meets a wish only as far as those with lower keys allow.
  enum OrderKey : int {
    kEdited = DragEntry::kEditedKey,
    kOtherEndStays = 1,
    kMovedEllipseKeepsRadius = DragEntry::kKeptEllipseRadiusKey,
    kResizedEllipseStays = 3,
    kMovedCircleKeepsRadius = 4,
    kHeldPartOfLineStays = 6,
    kRelatedAxisKeepsLength = 9,
    kRelatedLineKeepsAnchor = 10,
    kRelatedCircleKeepsRadius = 12,
    kOtherwiseStays = 14,
  };

  EvaSetGeometry(ConstraintGroupSolverModel& model, KvConstrainedGeometry& geometry);
  EvaSetGeometry(const EvaSetGeometry&) = delete;
  EvaSetGeometry& operator=(const EvaSetGeometry&) = delete;
  virtual ~EvaSetGeometry() = default;

  // A static solve

  virtual void addStaticSolveNodes() { addSolveNode(&m_geometry); }

  // A drag that follows the header's edit transform. The entries are made at its first step, and updated at every one.

  virtual void beginTransformDrag();
  void beginRelatedTransformDrag() { beginRelatedDrag(); }
  void updateTransformDrag();

  // A drag that follows the converter's records, likewise. The static evaluation only begins one.

  virtual void beginDynamicDrag() {}
  void beginRelatedDynamicDrag() { beginRelatedDrag(); }
  virtual void updateDynamicDrag() {}

  // What related geometry asks for is the same at every step.
  void updateRelatedTransformDrag() {}
  void updateRelatedDynamicDrag() {}

  // A re-evaluation, geometry by geometry

  // Adds the entry of the record's kind, from the first record of this geometry that has that kind.
  void applyNormalizeData(const SdEvaNormalizeData& record);
  // Lists the geometry or, for an implicit point, its curve.
  void addOwnerSolveNode();

 protected:
  using Geometry = KvConstrainedGeometry;
  using ImplicitPoints = KvArray<KvConstrainedImplicitPoint*>;

  virtual void beginRelatedDrag() {}

  ConstraintGroupSolverModel& model() const { return m_model; }
  const AssocConstraintHeader& header() const;
  Geometry* geometry() const { return &m_geometry; }
  // By ascending node id; none unless the geometry is a curve.
  const ImplicitPoints& implicitPoints() const { return m_implicitPoints; }

  // The edit

  bool isStaticEvaluation() const;
  // Null unless the edit is the adding of a constraint.
  const KvGeomConstraint* constraintBeingAdded() const;
  template <class... Constraints>
  bool isAdding() const {
    return (Constraints::cast(constraintBeingAdded()) || ...);
  }
  // The geometry's place among the picks for the constraint that is being added.
  std::optional<int> findPickedEntityIndex() const;
  bool isPickedFirst() const { return findPickedEntityIndex() == 0; }
  // One of the header's points, in the work plane.
  std::optional<KvGePoint3d> pickedPoint(int index) const;
  // What the converter's records ask of a geometry. The transform is in the work plane.
  std::optional<KvGeMatrix3d> getNormalizeTransform(const Geometry* target) const;
  std::optional<double> getNormalizeValue(DcmDragKind kind) const;

  template <class Constraint>
  static bool isHeldBy(const Geometry* target) {
    return SdConsFunction_findConstraintIdOfClass(target, Constraint::desc()) != kNoNodeId;
  }
  static bool isFixed(const Geometry* target);

  // The solver's input. Each of these passes over a target that is null or not in the solver.

  void addSolveNode(const Geometry* target);
  void addSolveNodeFirst(const Geometry* target);
  // The spline and its define points, the last point first if `isReversed`.
  void addSplineSolveNodes(const Geometry& spline, bool isReversed);
  // For an edit of properties, lists the spline behind the first record. False for any other edit.
  bool addEditedSplineSolveNodes(const Geometry& spline);

  void addIdentityEntry(const Geometry* target, OrderKey key);
  void addTransformEntry(const Geometry* target, const KvGeMatrix3d& transform);
  void addEditTransformEntry(const Geometry* target);
  // With the transform of its record; false when there is none.
  bool addRecordedTransformEntry(const Geometry* target);
  // The same, but an end without a record is to stay.
  void addEndEntry(const Geometry* end);
  // For a radius of this setter's geometry.
  void addValueEntry(DcmDragKind kind, double value, OrderKey key);
  // With the value of its record; false when there is none.
  bool addRecordedValueEntry(DcmDragKind kind);

  // The first one, or null.
  DragEntry* findEntry(const Geometry* target, DcmDragKind kind) const;
  void setEntryTransform(const Geometry* target, const KvGeMatrix3d& transform);
  // From its record, if it has one.
  void updateRecordedTransformEntry(const Geometry* target);
  // Of every entry of that kind.
  void setEntryValue(DcmDragKind kind, double value);

  // Whether the curve follows its own transform as a whole, or is shaped by its points.
  void setNodeTransformFlag(bool isMovable);

 private:
  ConstraintGroupSolverModel& m_model;
  Geometry& m_geometry;
  ImplicitPoints m_implicitPoints;
};

// The base of the setters of curves, and the setter of any curve that has none of its own.
class EvaSetCurve : public EvaSetGeometry {
 public:
  using EvaSetGeometry::EvaSetGeometry;

 protected:
  // The two geometries that a symmetric constraint mirrors.
  using MirrorImages = std::pair<Geometry*, Geometry*>;

  // The first of that type, or null.
  KvConstrainedImplicitPoint* findImplicitPoint(KvDb::ImplicitPointType type) const;
  // For each symmetric constraint whose axis this curve is.
  std::vector<MirrorImages> mirrorImages() const;
  bool isThirdGeometryOfConstraint() const { return !mirrorImages().empty(); }
  // The transform of the curve's record, or else of its center's.
  std::optional<KvGeMatrix3d> recordedMotion() const;
};

// The setter of the geometry's class; null for what is neither a point nor a curve.
std::unique_ptr<EvaSetGeometry> makeEvaSet(ConstraintGroupSolverModel& model, KvConstrainedGeometry* geometry);
